#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/common/document_webview.h"
#include "platform/platform.h"

namespace nuvri::platform::fake {

class FakeEventLoop;

// The answer a delivered scheme request got, once the shell has given one.
// Filled on the main thread, as an engine's request is finished there.
struct SchemeReply {
  std::optional<HttpResponse> response;
};

// A web view with no engine behind it: it records what the shell asks of it
// (scripts, loads, reloads) and lets a test act as the page, delivering
// scheme requests and posted messages through the hooks the shell gave it.
class FakeWebView final : public DocumentWebView {
 public:
  FakeWebView(FakeEventLoop& loop, WebViewOptions options);

  std::string url() const override { return url_; }
  void load(std::string_view url) override;
  void reload() override;
  PhysicalPosition position() const override { return position_; }
  PhysicalSize size() const override { return size_; }

  // What the shell made the web view with, and asked of it since.
  using DocumentWebView::options;
  // Every script evaluated, in order (call_async bodies included).
  const std::vector<std::string>& evaluated() const { return evaluated_; }
  const std::vector<std::string>& loads() const { return loads_; }
  int reloads() const { return reloads_; }

  // How evaluations that want a result are answered (after the evaluating
  // call has returned, on a later turn of the loop); "null" by default.
  void answer_evaluations_with(std::function<EvaluationResult(std::string_view script)> answer);

  // As the page: a request on one of the registered schemes. Empty when the
  // shell registered no handler for the scheme.
  std::shared_ptr<const SchemeReply> deliver_scheme_request(std::string_view scheme, HttpRequest request);
  // As the page: a text posted with window.ipc.postMessage by the current
  // document, or by the one named. False without a handler.
  bool post_message(std::string message);
  bool post_message_from(const PageDocument& sender, std::string message);
  // A navigation has started: the view's URL names `url` at once, as an
  // engine's does, while the document that was there stays the page.
  void start_navigation(std::string url) { url_ = std::move(url); }
  // A navigation has committed: a new document at `url` replaces the page.
  void commit_navigation(std::string url);

  // The window is destroyed: the web view is gone with it.
  void detach() { web_view_gone(); }
  using DocumentWebView::attached;
  void set_geometry(PhysicalPosition position, PhysicalSize size);

 private:
  // The page holds whatever document the shell thinks current: the scripts
  // are recorded as they were asked for, without the page's own check.
  void evaluate_script(std::string_view script) override;
  void evaluate_script(std::string_view script, std::function<void(EvaluationResult)> on_result) override;
  void call_async_function(std::string_view function_body, std::function<void(EvaluationResult)> on_result) override;
  void evaluate_script_in(DocumentId id, std::string_view script) override;
  void evaluate_script_in(DocumentId id, std::string_view script,
                          std::function<void(EvaluationResult)> on_result) override;
  void answer_later(std::string_view script, std::function<void(EvaluationResult)> on_result);

  FakeEventLoop& loop_;
  std::string url_;
  std::vector<std::string> evaluated_;
  std::vector<std::string> loads_;
  int reloads_ = 0;
  std::function<EvaluationResult(std::string_view)> answer_;
  PhysicalPosition position_;
  PhysicalSize size_;
};

}  // namespace nuvri::platform::fake
