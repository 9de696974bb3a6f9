/*
 * Stands in for a page by keeping lists of what was asked and driving the base class's document
 * hooks by hand. Scripts go into one list whichever call brings them, and a call that wants a
 * result has its answer posted to the loop. Loads and reloads both end in commit_navigation, which
 * moves the URL before it announces and commits the next document. A delivered scheme request goes
 * to its registered handler, whose answer lands in a reply shared with the caller.
 */
#include "platform/fake/fake_webview.h"

#include "platform/common/pending_request.h"
#include "platform/fake/fake_event_loop.h"

namespace nuvri::platform::fake {
namespace {

using ReplyHandle = std::shared_ptr<SchemeReply>;

void fill_reply(ReplyHandle& reply, HttpResponse response) { reply->response = std::move(response); }

// The same answering rule a backend applies to its engine's requests.
using PendingReply = PendingRequest<ReplyHandle, decltype(&fill_reply)>;

}  // namespace

FakeWebView::FakeWebView(FakeEventLoop& loop, WebViewOptions options)
    : DocumentWebView(std::move(options)), loop_(loop), url_(this->options().url) {
  // The first URL counts as a load, so the first later load() is entry 1 of loads(), not entry 0.
  loads_.push_back(url_);
  document_announced({.id = 1, .url = url_});
}

void FakeWebView::evaluate_script(std::string_view script) { evaluated_.emplace_back(script); }

void FakeWebView::answer_later(std::string_view script, std::function<void(EvaluationResult)> on_result) {
  evaluated_.emplace_back(script);
  // The answer is worked out during the call and only its delivery waits, so replacing answer_
  // afterwards does not change results already queued.
  EvaluationResult result = answer_ ? answer_(script) : EvaluationResult(std::string("null"));
  // The task owns the callback and the result and holds no pointer to the view, so it can still
  // run after the view is gone.
  loop_.post([on_result = std::move(on_result), result = std::move(result)] { on_result(result); });
}

void FakeWebView::evaluate_script(std::string_view script, std::function<void(EvaluationResult)> on_result) {
  answer_later(script, std::move(on_result));
}

void FakeWebView::call_async_function(std::string_view function_body,
                                      std::function<void(EvaluationResult)> on_result) {
  answer_later(function_body, std::move(on_result));
}

void FakeWebView::evaluate_script_in(DocumentId, std::string_view script) { evaluate_script(script); }

void FakeWebView::evaluate_script_in(DocumentId, std::string_view script,
                                     std::function<void(EvaluationResult)> on_result) {
  answer_later(script, std::move(on_result));
}

void FakeWebView::load(std::string_view url) {
  if (!attached()) return;
  loads_.emplace_back(url);
  commit_navigation(std::string(url));
}

void FakeWebView::reload() {
  if (!attached()) return;
  ++reloads_;
  // Passing url_ by value hands over a copy, which commit_navigation can move back into url_. The
  // loads list stays as it was.
  commit_navigation(url_);
}

void FakeWebView::answer_evaluations_with(std::function<EvaluationResult(std::string_view)> answer) {
  answer_ = std::move(answer);
}

std::shared_ptr<const SchemeReply> FakeWebView::deliver_scheme_request(std::string_view scheme, HttpRequest request) {
  for (const RoutedScheme& registration : routed_schemes()) {
    if (registration.scheme != scheme) continue;
    // The caller and the pending answer share the reply, so a handler may answer after this call
    // has returned; until then the response is empty.
    auto reply = std::make_shared<SchemeReply>();
    auto pending = std::make_shared<PendingReply>(loop_, reply, &fill_reply);
    registration.handler(std::move(request),
                         [pending](HttpResponse response) { pending->answer(std::move(response)); });
    return reply;
  }
  return nullptr;
}

bool FakeWebView::post_message(std::string message) { return post_message_from(document(), std::move(message)); }

bool FakeWebView::post_message_from(const PageDocument& sender, std::string message) {
  if (!attached() || !options().ipc_messages) return false;
  message_posted(sender, std::move(message));
  return true;
}

void FakeWebView::commit_navigation(std::string url) {
  url_ = std::move(url);
  // The id is the current document's plus one, so reloading document 1 announces document 2 even
  // though the URL is the same.
  document_announced({.id = document().id + 1, .url = url_});
  document_committed();
}

void FakeWebView::set_geometry(PhysicalPosition position, PhysicalSize size) {
  position_ = position;
  size_ = size;
}

}  // namespace nuvri::platform::fake
