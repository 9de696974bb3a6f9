/*
 * Builds and drives one WebKitGTK view, turning engine signals into calls on the DocumentWebView
 * base and script results into JSON text. Calls that want a result hand the engine a heap-held
 * callback, which comes back through a completion function and ends in one shared reporter.
 * Messages from the web process go the other way: they are matched by name, checked for type, then
 * passed to the base with the document they came from. The signal handlers are connected with the
 * object's raw pointer, so detach() must disconnect them before the object dies; the destructor
 * calls it too.
 */
#include "platform/gtk/gtk_webview.h"

#include <array>
#include <memory>

#include "platform/common/page_evaluation.h"
#include "platform/gtk/gtk_request_policies.h"
#include "platform/gtk/gtk_web_context.h"
#include "platform/gtk/web_process/messages.h"

namespace nuvri::platform::gtk {
namespace {

using namespace web_process;

// The string copy supplies the terminating NUL that the C call needs and a string_view does not
// promise. Only the top frame gets the script; subframes run without it.
void add_document_start_script(WebKitUserContentManager* content, std::string_view source) {
  const std::string text{source};
  WebKitUserScript* script =
      webkit_user_script_new(text.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                             WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
  webkit_user_content_manager_add_script(content, script);
  // The content manager holds its own reference, so the one from creation is dropped here.
  webkit_user_script_unref(script);
}

// Carries the callback through the engine's untyped user data pointer. The starting call releases
// ownership to the engine, and the completion function takes it back into a unique_ptr, so it is
// freed once, after the callback has run.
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

// Differs from on_evaluated only in its finish function, which must match the call that started
// the operation.
void on_called(GObject* source, GAsyncResult* result, gpointer data) {
  std::unique_ptr<EvaluationRequest> request{static_cast<EvaluationRequest*>(data)};
  GError* raw_error = nullptr;
  auto value = GObjectPtr<JSCValue>::adopt(
      webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(source), result, &raw_error));
  report_result(*request, std::move(value), GErrorPtr{raw_error});
}

// A null value means failure and yields the error's text, or a fixed text if no error was set.
// JSON has no undefined, so a script that ends without a value reports "null", as does a value
// that cannot be serialised.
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

// The order matters: the content manager is a construction property of the view and gets its
// scripts first, and signals, policies and scheme routes are all in place before the load starts.
GtkWebView::GtkWebView(EventLoop& loop, WebViewOptions options)
    : DocumentWebView(std::move(options)),
      loop_(loop),
      content_(GObjectPtr<WebKitUserContentManager>::adopt(webkit_user_content_manager_new())) {
  WebKitSettings* settings = webkit_settings_new();
  webkit_settings_set_enable_javascript(settings, this->options().javascript_enabled);
  webkit_settings_set_enable_developer_extras(settings, this->options().devtools);
  if (this->options().user_agent) webkit_settings_set_user_agent(settings, this->options().user_agent->c_str());

  for (const std::string& script : this->options().document_start_scripts) {
    add_document_start_script(content_.get(), script);
  }

  view_ = GObjectPtr<WebKitWebView>::retain(WEBKIT_WEB_VIEW(g_object_new(
      WEBKIT_TYPE_WEB_VIEW, "web-context", shared_web_context(), "user-content-manager", content_.get(), "settings",
      settings, nullptr)));
  g_object_unref(settings);
  g_signal_connect(view_.get(), "web-process-terminated", G_CALLBACK(on_web_process_terminated), this);
  g_signal_connect(view_.get(), "load-changed", G_CALLBACK(on_load_changed), this);
  g_signal_connect(view_.get(), "user-message-received", G_CALLBACK(on_user_message), this);
  install_request_policies(view_.get(), *this);

  // The first page may itself use one of these schemes, and a request from a view without a route
  // is answered with an error, so routing comes before loading.
  for (const RoutedScheme& scheme : routed_schemes()) route_scheme(loop_, view_.get(), scheme);
  webkit_web_view_load_uri(view_.get(), this->options().url.c_str());
}

GtkWebView::~GtkWebView() { detach(); }

// Runs its body once: a later call, such as the destructor's, finds view_ empty and returns.
// Routes are keyed by the view's pointer, so they are removed while it is still held. The widget
// can outlive this object through other references, hence the disconnecting.
void GtkWebView::detach() {
  if (!view_) return;
  forget_scheme_routes(view_.get());
  g_signal_handlers_disconnect_by_data(view_.get(), this);
  g_signal_handlers_disconnect_by_data(content_.get(), this);
  view_ = {};
  web_view_gone();
}

void GtkWebView::evaluate_script(std::string_view script) {
  webkit_web_view_evaluate_javascript(view_.get(), script.data(), static_cast<gssize>(script.size()), nullptr, nullptr,
                                      nullptr, nullptr, nullptr);
}

// The text is a function's body, not a whole script: it hands back its result with return, and if
// that is a promise, on_called runs once the promise settles.
void GtkWebView::call_async_function(std::string_view function_body,
                                     std::function<void(EvaluationResult)> on_result) {
  auto request = std::make_unique<EvaluationRequest>(EvaluationRequest{std::move(on_result)});
  webkit_web_view_call_async_javascript_function(view_.get(), function_body.data(),
                                                 static_cast<gssize>(function_body.size()), nullptr, nullptr, nullptr,
                                                 nullptr, on_called, request.release());
}

void GtkWebView::evaluate_script(std::string_view script, std::function<void(EvaluationResult)> on_result) {
  auto request = std::make_unique<EvaluationRequest>(EvaluationRequest{std::move(on_result)});
  webkit_web_view_evaluate_javascript(view_.get(), script.data(), static_cast<gssize>(script.size()), nullptr, nullptr,
                                      nullptr, on_evaluated, request.release());
}

// The engine reports the completion value and the exception itself.
void GtkWebView::evaluate_script_in(DocumentId id, std::string_view script,
                                    std::function<void(EvaluationResult)> on_result) {
  evaluate_script(script_in_document_or_gone(id, script), std::move(on_result));
}

// The web process's extension makes the call, with no script to parse. The
// message goes down the same channel to the page as evaluated scripts, so
// what was evaluated before runs before it.
void GtkWebView::run_callback_in_document(DocumentId id, std::uint32_t callback_id, std::string_view value_json) {
  // The value is copied because the view need not end in a NUL; the variant then owns the copy.
  // The tuple takes over the floating members, so nothing here needs unreferencing.
  std::array<GVariant*, 3> members{g_variant_new_uint64(id), g_variant_new_uint32(callback_id),
                                   g_variant_new_take_string(g_strndup(value_json.data(), value_json.size()))};
  webkit_web_view_send_message_to_page(
      view_.get(), webkit_user_message_new(kCallbackMessage, g_variant_new_tuple(members.data(), members.size())),
      nullptr, nullptr, nullptr);
}

// Empty after detach(), and also while the view has no address yet.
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

// GTK allocates in logical pixels, so the inset is subtracted before scaling. With y at 30, an
// inset of 25 and a scale of 2, the result is (30 - 25) * 2 = 10 physical pixels.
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

// Returning TRUE marks a message as handled, even one dropped for having the wrong shape; FALSE
// leaves unknown names to other handlers.
gboolean GtkWebView::on_user_message(WebKitWebView*, WebKitUserMessage* message, gpointer self) {
  auto* webview = static_cast<GtkWebView*>(self);
  const char* name = webkit_user_message_get_name(message);
  GVariant* parameters = webkit_user_message_get_parameters(message);
  if (g_strcmp0(name, kDocumentMessage) == 0) {
    // The typed getters below require exactly these member types, so the whole tuple is checked
    // before any is read.
    if (!parameters || !g_variant_is_of_type(parameters, G_VARIANT_TYPE(kDocumentFormat))) return TRUE;
    const GVariantPtr id{g_variant_get_child_value(parameters, 0)};
    const GVariantPtr url{g_variant_get_child_value(parameters, 1)};
    webview->document_announced(PageDocument{g_variant_get_uint64(id.get()), g_variant_get_string(url.get(), nullptr)});
    return TRUE;
  }
  if (g_strcmp0(name, kPostedMessage) == 0) {
    if (!parameters || !g_variant_is_of_type(parameters, G_VARIANT_TYPE(kPostedFormat))) return TRUE;
    // With the option off, posted texts are consumed without being delivered.
    if (!webview->options().ipc_messages) return TRUE;
    // Read member by member, without a format text to parse.
    const GVariantPtr id{g_variant_get_child_value(parameters, 0)};
    const GVariantPtr url{g_variant_get_child_value(parameters, 1)};
    const GVariantPtr text{g_variant_get_child_value(parameters, 2)};
    webview->message_posted(PageDocument{g_variant_get_uint64(id.get()), g_variant_get_string(url.get(), nullptr)},
                            g_variant_get_string(text.get(), nullptr));
    return TRUE;
  }
  return FALSE;
}

// Commit is the point where the new document replaces the old one; the started, redirected and
// finished events are ignored.
void GtkWebView::on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer self) {
  auto* webview = static_cast<GtkWebView*>(self);
  if (event == WEBKIT_LOAD_COMMITTED) webview->document_committed();
}

// The reason is not looked at, so a crash and an exceeded memory limit lead to the same reload.
void GtkWebView::on_web_process_terminated(WebKitWebView* view, WebKitWebProcessTerminationReason, gpointer) {
  // The page comes back by itself; nothing is reported.
  webkit_web_view_reload(view);
}

}  // namespace nuvri::platform::gtk
