#include "platform/common/document_webview.h"

#include <utility>

#include "platform/common/page_evaluation.h"
#include "web/bridge/ipc_message_endpoint.h"

namespace nuvri::platform {

DocumentWebView::DocumentWebView(WebViewOptions options) : options_(std::move(options)) {
  routed_.reserve(options_.schemes.size());
  for (const SchemeRegistration& registration : options_.schemes) {
    if (!registration.handler) continue;
    routed_.push_back(RoutedScheme{
        .scheme = registration.scheme,
        .handler = [label = options_.label, state = std::weak_ptr<const State>(state_),
                    handler = registration.handler](HttpRequest request, Responder respond) {
          static const PageDocument kNoDocument;
          const auto current = state.lock();
          const PageDocument& document = current && !current->gone ? current->document : kNoDocument;
          handler(label, document, std::move(request), std::move(respond));
        },
    });
  }
}

DocumentWebView::~DocumentWebView() { state_->gone = true; }

bool DocumentWebView::is_current(const PageDocument& document) const {
  return !state_->gone && document.id != 0 && document.id == state_->document.id;
}

void DocumentWebView::evaluate(std::string_view script) {
  if (attached()) evaluate_script(script);
}

void DocumentWebView::evaluate(std::string_view script, std::function<void(EvaluationResult)> on_result) {
  if (!attached()) {
    on_result(std::unexpected(std::string(kWebViewGone)));
    return;
  }
  evaluate_script(script, std::move(on_result));
}

void DocumentWebView::call_async(std::string_view function_body, std::function<void(EvaluationResult)> on_result) {
  if (!attached()) {
    on_result(std::unexpected(std::string(kWebViewGone)));
    return;
  }
  call_async_function(function_body, std::move(on_result));
}

// The engine may have moved on before the announcement of its new document
// arrived here, so the hooks still have the page check the id: a document
// that is no longer current never runs what was meant for it, and a current
// one runs it only if it still is when the script arrives.
void DocumentWebView::evaluate_in(const PageDocument& document, std::string_view script) {
  if (is_current(document)) evaluate_script_in(document.id, script);
}

void DocumentWebView::evaluate_in(const PageDocument& document, std::string_view script,
                                  std::function<void(EvaluationResult)> on_result) {
  if (!is_current(document)) {
    on_result(std::unexpected(std::string(kDocumentGone)));
    return;
  }
  evaluate_script_in(document.id, script, std::move(on_result));
}

void DocumentWebView::run_callback_in(const PageDocument& document, std::uint32_t callback_id,
                                      std::string_view value_json) {
  if (is_current(document)) run_callback_in_document(document.id, callback_id, value_json);
}

void DocumentWebView::evaluate_script_in(DocumentId id, std::string_view script) {
  evaluate_script(script_in_document(id, script));
}

void DocumentWebView::run_callback_in_document(DocumentId id, std::uint32_t callback_id,
                                               std::string_view value_json) {
  evaluate_script_in(id, run_callback_script(callback_id, value_json));
}

void DocumentWebView::document_announced(PageDocument document) { state_->document = std::move(document); }

void DocumentWebView::message_posted(PageDocument sender, std::string text) {
  if (attached() && options_.ipc_messages) options_.ipc_messages(options_.label, std::move(sender), std::move(text));
}

void DocumentWebView::document_committed() {
  if (attached() && options_.on_document_replaced) options_.on_document_replaced();
}

void DocumentWebView::web_view_gone() { state_->gone = true; }

}  // namespace nuvri::platform
