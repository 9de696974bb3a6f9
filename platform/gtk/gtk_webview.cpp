#include "platform/gtk/gtk_webview.h"

#include <memory>

#include "platform/gtk/gtk_request_policies.h"
#include "platform/gtk/gtk_web_context.h"

namespace nuvri::platform::gtk {
namespace {

// window.ipc: the one entry into the engine's "ipc" message handler. The
// handler object and its postMessage method are captured now: a page that
// later replaces window.webkit, or postMessage on the handler or on its
// prototype, must neither redirect the bridge nor read the texts it posts
// (they carry the invoke key).
constexpr std::string_view ipc_script = R"js(
(function () {
  var handler = window.webkit.messageHandlers.ipc;
  var post = handler.postMessage;
  var apply = Reflect.apply;
  Object.defineProperty(window, 'ipc', {
    value: Object.freeze({ postMessage: function (message) { apply(post, handler, [message]); } }),
    writable: false, enumerable: false, configurable: false
  });
})();
)js";

void add_document_start_script(WebKitUserContentManager* content, std::string_view source) {
  const std::string text{source};
  WebKitUserScript* script =
      webkit_user_script_new(text.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                             WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
  webkit_user_content_manager_add_script(content, script);
  webkit_user_script_unref(script);
}

struct EvaluationRequest {
  std::function<void(EvaluationResult)> on_result;
};

void report_result(EvaluationRequest& request, GObjectPtr<JSCValue> value, GErrorPtr error);

void on_evaluated(GObject* source, GAsyncResult* result, gpointer data) {
  std::unique_ptr<EvaluationRequest> request{static_cast<EvaluationRequest*>(data)};
  GError* raw_error = nullptr;
  auto value = GObjectPtr<JSCValue>::adopt(
      webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(source), result, &raw_error));
  report_result(*request, std::move(value), GErrorPtr{raw_error});
}

void on_called(GObject* source, GAsyncResult* result, gpointer data) {
  std::unique_ptr<EvaluationRequest> request{static_cast<EvaluationRequest*>(data)};
  GError* raw_error = nullptr;
  auto value = GObjectPtr<JSCValue>::adopt(
      webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(source), result, &raw_error));
  report_result(*request, std::move(value), GErrorPtr{raw_error});
}

void report_result(EvaluationRequest& request, GObjectPtr<JSCValue> value, GErrorPtr error) {
  if (!value) {
    request.on_result(std::unexpected(std::string(error ? error->message : "evaluation failed")));
    return;
  }
  if (jsc_value_is_undefined(value.get())) {
    request.on_result(std::string("null"));
    return;
  }
  GCharPtr json{jsc_value_to_json(value.get(), 0)};
  request.on_result(std::string(json ? json.get() : "null"));
}

}  // namespace

GtkWebView::GtkWebView(EventLoop& loop, WebViewOptions options)
    : loop_(loop),
      options_(std::move(options)),
      content_(GObjectPtr<WebKitUserContentManager>::adopt(webkit_user_content_manager_new())) {
  WebKitSettings* settings = webkit_settings_new();
  webkit_settings_set_enable_javascript(settings, options_.javascript_enabled);
  webkit_settings_set_enable_developer_extras(settings, options_.devtools);
  if (options_.user_agent) webkit_settings_set_user_agent(settings, options_.user_agent->c_str());

  // Connect before registering, so no message can arrive unobserved.
  g_signal_connect(content_.get(), "script-message-received::ipc", G_CALLBACK(on_script_message), this);
  webkit_user_content_manager_register_script_message_handler(content_.get(), "ipc");
  add_document_start_script(content_.get(), ipc_script);
  for (const std::string& script : options_.document_start_scripts) add_document_start_script(content_.get(), script);

  view_ = GObjectPtr<WebKitWebView>::retain(WEBKIT_WEB_VIEW(g_object_new(
      WEBKIT_TYPE_WEB_VIEW, "web-context", shared_web_context(), "user-content-manager", content_.get(), "settings",
      settings, nullptr)));
  g_object_unref(settings);
  g_signal_connect(view_.get(), "web-process-terminated", G_CALLBACK(on_web_process_terminated), this);
  g_signal_connect(view_.get(), "load-changed", G_CALLBACK(on_load_changed), this);
  install_request_policies(view_.get());

  for (const SchemeRegistration& scheme : options_.schemes) route_scheme(loop_, view_.get(), options_.label, scheme);
  webkit_web_view_load_uri(view_.get(), options_.url.c_str());
}

GtkWebView::~GtkWebView() { detach(); }

void GtkWebView::detach() {
  if (!view_) return;
  forget_scheme_routes(view_.get());
  g_signal_handlers_disconnect_by_data(view_.get(), this);
  g_signal_handlers_disconnect_by_data(content_.get(), this);
  view_ = {};
}

void GtkWebView::evaluate(std::string_view script) {
  if (!view_) return;
  webkit_web_view_evaluate_javascript(view_.get(), script.data(), static_cast<gssize>(script.size()), nullptr, nullptr,
                                      nullptr, nullptr, nullptr);
}

void GtkWebView::call_async(std::string_view function_body, std::function<void(EvaluationResult)> on_result) {
  if (!view_) {
    on_result(std::unexpected(std::string("the web view is gone")));
    return;
  }
  auto request = std::make_unique<EvaluationRequest>(EvaluationRequest{std::move(on_result)});
  webkit_web_view_call_async_javascript_function(view_.get(), function_body.data(),
                                                 static_cast<gssize>(function_body.size()), nullptr, nullptr, nullptr,
                                                 nullptr, on_called, request.release());
}

void GtkWebView::evaluate(std::string_view script, std::function<void(EvaluationResult)> on_result) {
  if (!view_) {
    on_result(std::unexpected(std::string("the web view is gone")));
    return;
  }
  auto request = std::make_unique<EvaluationRequest>(EvaluationRequest{std::move(on_result)});
  webkit_web_view_evaluate_javascript(view_.get(), script.data(), static_cast<gssize>(script.size()), nullptr, nullptr,
                                      nullptr, on_evaluated, request.release());
}

std::string GtkWebView::url() const {
  const char* uri = view_ ? webkit_web_view_get_uri(view_.get()) : nullptr;
  return uri ? uri : "";
}

void GtkWebView::load(std::string_view url) {
  if (view_) webkit_web_view_load_uri(view_.get(), std::string(url).c_str());
}

void GtkWebView::reload() {
  if (view_) webkit_web_view_reload(view_.get());
}

PhysicalPosition GtkWebView::position() const {
  if (!view_) return {};
  GtkAllocation allocation;
  gtk_widget_get_allocation(widget(), &allocation);
  const int top = top_inset_ ? top_inset_() : 0;
  const int scale = gtk_widget_get_scale_factor(widget());
  return {allocation.x * scale, (allocation.y - top) * scale};
}

PhysicalSize GtkWebView::size() const {
  if (!view_) return {};
  const int scale = gtk_widget_get_scale_factor(widget());
  return {static_cast<std::uint32_t>(gtk_widget_get_allocated_width(widget()) * scale),
          static_cast<std::uint32_t>(gtk_widget_get_allocated_height(widget()) * scale)};
}

void GtkWebView::on_script_message(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer self) {
  auto* webview = static_cast<GtkWebView*>(self);
  if (!webview->options_.ipc_messages) return;
  JSCValue* value = webkit_javascript_result_get_js_value(result);
  if (!jsc_value_is_string(value)) return;
  GCharPtr text{jsc_value_to_string(value)};
  webview->options_.ipc_messages(webview->options_.label, webview->url(), text ? text.get() : "");
}

void GtkWebView::on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer self) {
  auto* webview = static_cast<GtkWebView*>(self);
  if (event == WEBKIT_LOAD_COMMITTED && webview->options_.on_document_replaced) webview->options_.on_document_replaced();
}

void GtkWebView::on_web_process_terminated(WebKitWebView* view, WebKitWebProcessTerminationReason, gpointer) {
  // The page comes back by itself; nothing is reported.
  webkit_web_view_reload(view);
}

}  // namespace nuvri::platform::gtk
