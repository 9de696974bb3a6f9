#pragma once
// The web view of a window: a WKWebView with the bridge's hooks (its own
// file, cocoa_webview.mm, and the others in webview.cmake).
#include "platform/platform.h"

#ifdef __OBJC__
@class NSView;
#endif

namespace nuvri::platform::cocoa {

class CocoaWebView final : public WebView {
 public:
  CocoaWebView(EventLoop& loop, WebViewOptions options);
  ~CocoaWebView() override;
  CocoaWebView(const CocoaWebView&) = delete;
  CocoaWebView& operator=(const CocoaWebView&) = delete;

#ifdef __OBJC__
  // The WKWebView, which the window makes its content view.
  NSView* view() const;
#endif
  // Where the file drags it takes (dragDropEnabled) are reported: the
  // window's event handler. Set once, before the window is shown.
  void set_window_event_handler(WindowEventHandler handler);
  // The window is going: from now on nothing is evaluated or reported, and
  // scheme tasks still open are left to the engine.
  void detach();

  const std::string& label() const override;
  void evaluate(std::string_view script) override;
  void evaluate(std::string_view script, std::function<void(EvaluationResult)> on_result) override;
  void call_async(std::string_view function_body, std::function<void(EvaluationResult)> on_result) override;
  std::string url() const override;
  const PageDocument& document() const override;
  void evaluate_in(const PageDocument& document, std::string_view script) override;
  void evaluate_in(const PageDocument& document, std::string_view script,
                   std::function<void(EvaluationResult)> on_result) override;
  void load(std::string_view url) override;
  void reload() override;
  PhysicalPosition position() const override;
  PhysicalSize size() const override;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace nuvri::platform::cocoa
