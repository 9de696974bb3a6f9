#pragma once
// The WKURLSchemeHandler of one scheme of one web view: hands each request to
// the web view's routed handler as an HttpRequest and finishes the task with
// its HttpResponse on the main thread, unless the engine has stopped the task.
// The engine may keep it after the web view has gone; the routed handler
// holds nothing of the web view that could dangle.
#import <WebKit/WebKit.h>

#include <string>

#include "platform/common/document_webview.h"
#include "platform/platform.h"

@interface NuvriSchemeHandler : NSObject <WKURLSchemeHandler>
- (instancetype)initWithLoop:(nuvri::platform::EventLoop&)loop
                     handler:(nuvri::platform::RoutedSchemeHandler)handler;
// The web view is going: no task is answered any more.
- (void)stopAllTasks;
@end
