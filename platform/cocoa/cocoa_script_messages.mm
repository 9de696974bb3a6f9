#import "platform/cocoa/cocoa_script_messages.h"

#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

#import "platform/cocoa/cocoa_web_strings.h"
#include "platform/cocoa/cocoa_webview.h"
#include "platform/common/posted_messages.h"

using nuvri::platform::CallSettled;
using nuvri::platform::DocumentAnnounced;
using nuvri::platform::MessagePosted;
using nuvri::platform::SendingFrame;
using nuvri::platform::cocoa::CocoaWebView;
using nuvri::platform::cocoa::text_of;

namespace {

// The sending frame as the engine reports it with the message: its document's
// URL and security origin, read in the engine from the frame itself. Never
// the web view's URL, which moves ahead of the document during a navigation.
SendingFrame sending_frame(WKFrameInfo* frame) {
  WKSecurityOrigin* origin = frame.securityOrigin;
  return {
      .main_frame = frame.isMainFrame == YES,
      .url = text_of(frame.request.URL.absoluteString),
      .origin_protocol = text_of(origin.protocol),
      .origin_host = text_of(origin.host),
      .origin_port = static_cast<int>(origin.port),
  };
}

}  // namespace

@implementation NuvriScriptMessages {
  CocoaWebView* _webView;
}

- (instancetype)initWithWebView:(CocoaWebView*)webView {
  if ((self = [super init])) _webView = webView;
  return self;
}

- (void)detach {
  _webView = nullptr;
}

- (void)settleCall:(std::uint64_t)call result:(std::string)result {
  if (_webView) _webView->call_settled(call, std::move(result));
}

- (void)userContentController:(WKUserContentController*)userContentController
      didReceiveScriptMessage:(WKScriptMessage*)message {
  if (!_webView) return;
  std::optional<std::string> body;
  if ([message.body isKindOfClass:[NSString class]]) body = text_of(static_cast<NSString*>(message.body));
  auto read = nuvri::platform::read_script_message(sending_frame(message.frameInfo),
                                                   body ? std::optional<std::string_view>(*body) : std::nullopt);
  if (auto* announced = std::get_if<DocumentAnnounced>(&read)) {
    _webView->document_announced(std::move(announced->document));
  } else if (auto* posted = std::get_if<MessagePosted>(&read)) {
    _webView->message_posted(std::move(posted->sender), std::move(posted->text));
  } else if (auto* settled = std::get_if<CallSettled>(&read)) {
    _webView->call_settled(settled->call, std::move(settled->result));
  }
}

@end
