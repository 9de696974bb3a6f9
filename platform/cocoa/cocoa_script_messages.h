#pragma once
// The "ipc" script message handler: reads each message with the frame the
// engine reports as its sender (posted_messages.h) and passes announcements
// and posted texts on to the web view.
#import <WebKit/WebKit.h>

#include <cstdint>
#include <string>

namespace nuvri::platform::cocoa {
class CocoaWebView;
}

@interface NuvriScriptMessages : NSObject <WKScriptMessageHandler>
- (instancetype)initWithWebView:(nuvri::platform::cocoa::CocoaWebView*)webView;
// The web view is going: later messages are dropped.
- (void)detach;
// Settles an asynchronous call as a posted result would, while the web view
// is there.
- (void)settleCall:(std::uint64_t)call result:(std::string)result;
@end
