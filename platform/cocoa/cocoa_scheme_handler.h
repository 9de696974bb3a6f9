#pragma once
// The WKURLSchemeHandler of one scheme of one web view: hands each request to
// the shell's SchemeHandler as an HttpRequest and finishes the task with its
// HttpResponse on the main thread, unless the engine has stopped the task.
#import <WebKit/WebKit.h>

#include <string>

#include "platform/platform.h"

@interface NuvriSchemeHandler : NSObject <WKURLSchemeHandler>
- (instancetype)initWithLoop:(nuvri::platform::EventLoop&)loop
                       label:(std::string)label
                     handler:(nuvri::platform::SchemeHandler)handler;
// The web view is going: no task is answered any more.
- (void)stopAllTasks;
@end
