#import "platform/cocoa/cocoa_navigation_delegate.h"

#include <cstdint>
#include <optional>
#include <string>

#import "platform/cocoa/cocoa_web_strings.h"
#include "platform/cocoa/cocoa_webview.h"
#include "platform/common/button_masks.h"
#include "platform/common/request_policies.h"

using nuvri::platform::NavigationRequest;
using nuvri::platform::PolicyAnswer;
using nuvri::platform::ResponseRequest;
using nuvri::platform::cocoa::CocoaWebView;

namespace {

NavigationRequest navigation_request(WKNavigationAction* action) {
  const NSEventModifierFlags modifiers =
      action.modifierFlags & (NSEventModifierFlagCommand | NSEventModifierFlagShift | NSEventModifierFlagControl);
  return {
      .link_click = action.navigationType == WKNavigationTypeLinkActivated,
      .modified = modifiers != 0,
      // A bit mask of the buttons (left 1, right 2, middle 4), not AppKit's
      // button number.
      .mouse_button = nuvri::platform::button_from_mask(static_cast<std::int64_t>(action.buttonNumber)),
  };
}

// The disposition type: what comes before the first ';' of the header,
// without surrounding blanks.
std::optional<std::string> disposition_type(NSURLResponse* response) {
  if (![response isKindOfClass:[NSHTTPURLResponse class]]) return std::nullopt;
  NSString* header = nil;
  // Header names are matched without regard to case.
  NSDictionary* fields = static_cast<NSHTTPURLResponse*>(response).allHeaderFields;
  for (NSString* name in fields) {
    if ([name caseInsensitiveCompare:@"Content-Disposition"] == NSOrderedSame) header = fields[name];
  }
  if (![header isKindOfClass:[NSString class]]) return std::nullopt;
  NSString* type = [[header componentsSeparatedByString:@";"].firstObject
      stringByTrimmingCharactersInSet:[NSCharacterSet whitespaceCharacterSet]];
  return nuvri::platform::cocoa::text_of(type);
}

}  // namespace

@implementation NuvriNavigationDelegate {
  CocoaWebView* _webView;
}

- (instancetype)initWithWebView:(CocoaWebView*)webView {
  if ((self = [super init])) _webView = webView;
  return self;
}

- (void)detach {
  _webView = nullptr;
}

- (void)webView:(WKWebView*)webView
    decidePolicyForNavigationAction:(WKNavigationAction*)navigationAction
                    decisionHandler:(void (^)(WKNavigationActionPolicy))decisionHandler {
  if (@available(macOS 11.3, *)) {
    // A link with the download attribute: nothing is saved.
    if (navigationAction.shouldPerformDownload) {
      decisionHandler(nuvri::platform::decide_download() == PolicyAnswer::use ? WKNavigationActionPolicyAllow
                                                                              : WKNavigationActionPolicyCancel);
      return;
    }
  }
  const PolicyAnswer answer = nuvri::platform::decide_navigation(navigation_request(navigationAction));
  decisionHandler(answer == PolicyAnswer::use ? WKNavigationActionPolicyAllow : WKNavigationActionPolicyCancel);
}

- (void)webView:(WKWebView*)webView
    decidePolicyForNavigationResponse:(WKNavigationResponse*)navigationResponse
                      decisionHandler:(void (^)(WKNavigationResponsePolicy))decisionHandler {
  const std::optional<std::string> disposition = disposition_type(navigationResponse.response);
  const PolicyAnswer answer = nuvri::platform::decide_response(ResponseRequest{
      .displayable = navigationResponse.canShowMIMEType == YES,
      .disposition = disposition ? std::optional<std::string_view>(*disposition) : std::nullopt,
  });
  // Never the download policy: what cannot be shown is cancelled, and the
  // page that was there stays.
  decisionHandler(answer == PolicyAnswer::use ? WKNavigationResponsePolicyAllow : WKNavigationResponsePolicyCancel);
}

- (void)webView:(WKWebView*)webView didCommitNavigation:(WKNavigation*)navigation {
  if (_webView) _webView->document_committed();
}

- (void)webViewWebContentProcessDidTerminate:(WKWebView*)webView {
  // The page comes back by itself; nothing is reported.
  [webView reload];
}

// The policies above never answer with a download, so these run only if the
// engine turns something into one by itself: it is cancelled at once, before
// it has a destination.
- (void)webView:(WKWebView*)webView
    navigationAction:(WKNavigationAction*)navigationAction
   didBecomeDownload:(WKDownload*)download API_AVAILABLE(macos(11.3)) {
  [download cancel:nil];
}

- (void)webView:(WKWebView*)webView
    navigationResponse:(WKNavigationResponse*)navigationResponse
     didBecomeDownload:(WKDownload*)download API_AVAILABLE(macos(11.3)) {
  [download cancel:nil];
}

@end
