/*
 * Stands in for a browser view by keeping scripts, loads and reloads in lists and counters while a
 * test plays the page. Results of evaluations go back through the event loop, whereas scheme
 * requests and posted messages call straight into the hooks held in the options. Each committed
 * navigation gives the document a new id, and that id decides whether a script aimed at a
 * particular document still applies. Once detached, the view ignores scripts and loads, and
 * evaluations that want a result get an error.
 */
#include "platform/fake/fake_webview.h"

#include "platform/common/pending_request.h"
#include "platform/fake/fake_event_loop.h"

namespace nuvri::platform::fake {
namespace {

using ReplyHandle = std::shared_ptr<SchemeReply>;

// Writes through the shared pointer, so the reply that deliver_scheme_request returned to the test
// shows the response too.
void fill_reply(ReplyHandle& reply, HttpResponse response) { reply->response = std::move(response); }

// The same answering rule a backend applies to its engine's requests.
using HeldReply = PendingRequest<ReplyHandle, decltype(&fill_reply)>;

}  // namespace

// The members are initialised in declaration order, so url_ reads options_.url after the move and
// document_ reads url_. The first document has id 1 and its URL is the first entry of loads_;
// on_document_replaced is not called for it.
FakeWebView::FakeWebView(FakeEventLoop& loop, WebViewOptions options)
    : loop_(loop), options_(std::move(options)), url_(options_.url), document_{.id = 1, .url = url_} {
  loads_.push_back(url_);
}

void FakeWebView::evaluate(std::string_view script) {
  if (attached_) evaluated_.emplace_back(script);
}

// On a detached view on_result runs before this returns. Otherwise the answer is worked out now
// but handed over on a later loop turn. The posted task holds only the callback and the result,
// not the view, so it still runs if the view is detached or destroyed in between.
void FakeWebView::answer_later(std::string_view script, std::function<void(EvaluationResult)> on_result) {
  if (!attached_) {
    on_result(std::unexpected(std::string("the web view is gone")));
    return;
  }
  evaluated_.emplace_back(script);
  EvaluationResult result = answer_ ? answer_(script) : EvaluationResult(std::string("null"));
  loop_.post([on_result = std::move(on_result), result = std::move(result)] { on_result(result); });
}

void FakeWebView::evaluate(std::string_view script, std::function<void(EvaluationResult)> on_result) {
  answer_later(script, std::move(on_result));
}

void FakeWebView::call_async(std::string_view function_body, std::function<void(EvaluationResult)> on_result) {
  answer_later(function_body, std::move(on_result));
}

// A script for a replaced document is dropped and not recorded: after one load() the current id is
// 2, so a script for id 1 does nothing.
void FakeWebView::evaluate_in(const PageDocument& document, std::string_view script) {
  if (document.id == document_.id) evaluate(script);
}

void FakeWebView::evaluate_in(const PageDocument& document, std::string_view script,
                              std::function<void(EvaluationResult)> on_result) {
  if (document.id != document_.id) {
    on_result(std::unexpected(std::string("the document is gone")));
    return;
  }
  evaluate(script, std::move(on_result));
}

void FakeWebView::load(std::string_view url) {
  if (!attached_) return;
  loads_.emplace_back(url);
  commit_navigation(std::string(url));
}

// Counts in reloads_ and adds nothing to loads_, yet still commits a new document with the same
// URL, so its id goes up by one.
void FakeWebView::reload() {
  if (!attached_) return;
  ++reloads_;
  commit_navigation(url_);
}

void FakeWebView::answer_evaluations_with(std::function<EvaluationResult(std::string_view)> answer) {
  answer_ = std::move(answer);
}

// The first registration with this scheme and a handler takes the request. The returned reply may
// still have no response, since the handler can keep the callback and answer later; that callback
// shares ownership of the pending request and so keeps it alive.
std::shared_ptr<const SchemeReply> FakeWebView::deliver_scheme_request(std::string_view scheme, HttpRequest request) {
  for (const SchemeRegistration& registration : options_.schemes) {
    if (registration.scheme != scheme || !registration.handler) continue;
    auto reply = std::make_shared<SchemeReply>();
    auto pending = std::make_shared<HeldReply>(loop_, reply, &fill_reply);
    registration.handler(options_.label, std::move(request),
                         [pending](HttpResponse response) { pending->answer(std::move(response)); });
    return reply;
  }
  return nullptr;
}

bool FakeWebView::post_message(std::string message) { return post_message_from(document_, std::move(message)); }

bool FakeWebView::post_message_from(const PageDocument& sender, std::string message) {
  if (!attached_ || !options_.ipc_messages) return false;
  options_.ipc_messages(options_.label, sender, std::move(message));
  return true;
}

// The URL and document are updated before the hook runs, so a hook that reads document() sees the
// new id. loads_ is left alone, which lets a test navigate as the page would.
void FakeWebView::commit_navigation(std::string url) {
  url_ = std::move(url);
  document_ = {.id = document_.id + 1, .url = url_};
  if (options_.on_document_replaced) options_.on_document_replaced();
}

void FakeWebView::set_geometry(PhysicalPosition position, PhysicalSize size) {
  position_ = position;
  size_ = size;
}

}  // namespace nuvri::platform::fake
