#pragma once
// Text between Foundation and the shell's plain values, for every file of
// the backend: UTF-8 both ways, and nil or unconvertible text as empty.
#import <Foundation/Foundation.h>

#include <string>
#include <string_view>

namespace nuvri::platform::cocoa {

inline std::string text_of(NSString* string) {
  const char* utf8 = string != nil ? string.UTF8String : nullptr;
  return utf8 != nullptr ? std::string(utf8) : std::string();
}

inline NSString* ns_string(std::string_view text) {
  NSString* string = [[NSString alloc] initWithBytes:text.data() length:text.size() encoding:NSUTF8StringEncoding];
  return string != nil ? string : @"";
}

}  // namespace nuvri::platform::cocoa
