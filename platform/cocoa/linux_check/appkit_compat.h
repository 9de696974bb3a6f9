// Linux-only: read by scripts/check-macos, never by a macOS build. GNUstep's
// AppKit headers stand in for Apple's there; this header declares the few
// names the backend uses that GNUstep 0.29 lacks, as Apple documents them,
// and turns the optional delegate methods the backend implements into
// required ones, so that with -Werror=protocol a misspelt one fails the
// check instead of compiling into a method nobody calls.
#pragma once

#if defined(__APPLE__)
#error "linux_check/ is for the Linux syntax check only; a macOS build uses the SDK's own headers"
#endif

#ifdef __OBJC__
#import <AppKit/AppKit.h>
#endif

#ifdef __OBJC__
// ---- Foundation

@interface NSFileManager (NuvriAppleOnly)
- (NSArray<NSURL*>*)URLsForDirectory:(NSSearchPathDirectory)directory inDomains:(NSSearchPathDomainMask)domainMask;
@end
static const NSSearchPathDirectory NSSharedPublicDirectory = static_cast<NSSearchPathDirectory>(21);
#endif
