#pragma once
#include <webkit2/webkit2.h>

#include <string>

#include "platform/common/document_webview.h"
#include "platform/glib/gobject_ptr.h"
#include "platform/platform.h"

namespace nuvri::platform::gtk {

class GtkEventLoop;

// One WebKitWebView with the bridge's hooks: document-start scripts, the
// custom schemes, the texts pages post with window.ipc (through the
// web-process extension, which also names the document of each), and a
// reload when its content process ends. Owned by its window; the widget itself lives in the window's
// widget tree.
class GtkWebView final : public DocumentWebView {
 public:
  GtkWebView(EventLoop& loop, WebViewOptions options);
  ~GtkWebView() override;
  GtkWebView(const GtkWebView&) = delete;
  GtkWebView& operator=(const GtkWebView&) = delete;

  GtkWidget* widget() const { return GTK_WIDGET(view_.get()); }
  // Called when the widget tree goes away, before the window object does.
  void detach();
  // How much of the window sits above its content area (a menu bar), in
  // logical pixels: the web view's position is reported within that area,
  // the one the window's inner position and size describe.
  void measure_top_inset_with(std::function<int()> top_inset) { top_inset_ = std::move(top_inset); }

  std::string url() const override;
  void load(std::string_view url) override;
  void reload() override;
  PhysicalPosition position() const override;
  PhysicalSize size() const override;

 private:
  void evaluate_script(std::string_view script) override;
  void evaluate_script(std::string_view script, std::function<void(EvaluationResult)> on_result) override;
  void call_async_function(std::string_view function_body, std::function<void(EvaluationResult)> on_result) override;
  using DocumentWebView::evaluate_script_in;
  void evaluate_script_in(DocumentId id, std::string_view script,
                          std::function<void(EvaluationResult)> on_result) override;
  void run_callback_in_document(DocumentId id, std::uint32_t callback_id, std::string_view value_json) override;

  static gboolean on_user_message(WebKitWebView*, WebKitUserMessage* message, gpointer self);
  static void on_web_process_terminated(WebKitWebView*, WebKitWebProcessTerminationReason, gpointer self);
  static void on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer self);

  EventLoop& loop_;
  GObjectPtr<WebKitUserContentManager> content_;
  GObjectPtr<WebKitWebView> view_;
  std::function<int()> top_inset_;
};

}  // namespace nuvri::platform::gtk
