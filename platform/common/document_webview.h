#pragma once
// The part of every backend's web view that is a rule rather than an engine
// call: which document is current, what is allowed to run in it, and the
// answers given when the web view or the document is gone. A backend derives
// from DocumentWebView, implements the raw hooks with its engine, and reports
// what its engine tells it (a document announced, a text posted, a document
// committed, the view going away).
//
// Everything here runs on the main thread.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

namespace nuvri::platform {

// A scheme's handler as the backend hands its engine's requests to it: the
// shell's SchemeHandler with the web view's label and its current document
// filled in. It holds the web view weakly, so an engine object that outlives
// the web view may still call it: once the web view has gone it reports no
// document (id 0).
using RoutedSchemeHandler = std::function<void(HttpRequest request, Responder respond)>;

struct RoutedScheme {
  std::string scheme;
  RoutedSchemeHandler handler;
};

class DocumentWebView : public WebView {
 public:
  ~DocumentWebView() override;

  const std::string& label() const final { return options_.label; }
  const PageDocument& document() const final { return state_->document; }
  void evaluate(std::string_view script) final;
  void evaluate(std::string_view script, std::function<void(EvaluationResult)> on_result) final;
  void call_async(std::string_view function_body, std::function<void(EvaluationResult)> on_result) final;
  void evaluate_in(const PageDocument& document, std::string_view script) final;
  void evaluate_in(const PageDocument& document, std::string_view script,
                   std::function<void(EvaluationResult)> on_result) final;
  void run_callback_in(const PageDocument& document, std::uint32_t callback_id, std::string_view value_json) final;

 protected:
  explicit DocumentWebView(WebViewOptions options);

  const WebViewOptions& options() const { return options_; }
  // The options' schemes, each routed through this web view's document.
  const std::vector<RoutedScheme>& routed_schemes() const { return routed_; }
  // Whether the engine's view is still there.
  bool attached() const { return !state_->gone; }

  // What the engine reports.
  void document_announced(PageDocument document);
  void message_posted(PageDocument sender, std::string text);
  // A new document has committed in the main frame.
  void document_committed();
  // The engine's view is going: nothing is evaluated or routed any more.
  void web_view_gone();

  // The raw hooks, called only while the view is attached (and, for the
  // document forms, only for the current document).
  virtual void evaluate_script(std::string_view script) = 0;
  virtual void evaluate_script(std::string_view script, std::function<void(EvaluationResult)> on_result) = 0;
  virtual void call_async_function(std::string_view function_body,
                                   std::function<void(EvaluationResult)> on_result) = 0;
  // Runs `script` in document `id` only if the page still holds it; the
  // default is page_evaluation's script_in_document.
  virtual void evaluate_script_in(DocumentId id, std::string_view script);
  // As above, with the result, or the error "the document is gone" when the
  // page no longer holds the id.
  virtual void evaluate_script_in(DocumentId id, std::string_view script,
                                  std::function<void(EvaluationResult)> on_result) = 0;
  // Settles a posted call in document `id`; the default evaluates the
  // runCallback script there.
  virtual void run_callback_in_document(DocumentId id, std::uint32_t callback_id, std::string_view value_json);

 private:
  struct State {
    PageDocument document;
    bool gone = false;
  };
  bool is_current(const PageDocument& document) const;

  WebViewOptions options_;
  std::shared_ptr<State> state_ = std::make_shared<State>();
  std::vector<RoutedScheme> routed_;
};

}  // namespace nuvri::platform
