#pragma once
// The web view's WKNavigationDelegate: navigation allowed anywhere (but for
// the modified link clicks the shared rule holds back), only what the view
// can show is shown, no download ever starts, a commit is reported as a new
// document, and a content process that ends is reloaded.
#import <WebKit/WebKit.h>

namespace nuvri::platform::cocoa {
class CocoaWebView;
}

@interface NuvriNavigationDelegate : NSObject <WKNavigationDelegate>
- (instancetype)initWithWebView:(nuvri::platform::cocoa::CocoaWebView*)webView;
- (void)detach;
@end
