#pragma once
// One WKWebView with the bridge's hooks: the document-start scripts, the
// custom schemes, the texts pages post with window.ipc (each with the
// document that posted it, as the engine reports the sending frame), the
// request policies of the navigation and UI delegates, and the file drags the
// shell takes for itself. Owned by its window, which shows view() as its
// content view.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/common/document_webview.h"
#include "platform/platform.h"

#ifdef __OBJC__
@class NSView;
#endif

namespace nuvri::platform::cocoa {

class CocoaWebView final : public DocumentWebView {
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
  // The window is going, before the window object does: from now on nothing
  // is evaluated or reported, open panels and prompts end, and no scheme
  // task still open is answered.
  void detach();

  std::string url() const override;
  void load(std::string_view url) override;
  void reload() override;
  PhysicalPosition position() const override;
  PhysicalSize size() const override;

  // From the delegates (Objective-C++ only).
  using DocumentWebView::document_announced;
  using DocumentWebView::message_posted;
  void document_committed();
  void call_settled(std::uint64_t call, std::string result);

 private:
  // The Objective-C objects, kept out of this header.
  struct Cocoa;
  void evaluate_script(std::string_view script) override;
  void evaluate_script(std::string_view script, std::function<void(EvaluationResult)> on_result) override;
  void call_async_function(std::string_view function_body, std::function<void(EvaluationResult)> on_result) override;
  using DocumentWebView::evaluate_script_in;
  void evaluate_script_in(DocumentId id, std::string_view script,
                          std::function<void(EvaluationResult)> on_result) override;
  void evaluate_for_result(std::string script, std::function<void(EvaluationResult)> on_result);
  void fail_settling(std::string_view why);

  EventLoop& loop_;
  std::unique_ptr<Cocoa> cocoa_;
};

}  // namespace nuvri::platform::cocoa
