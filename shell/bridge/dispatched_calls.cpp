/*
 * Remembers calls by web view label and key, so that a second copy of a call can be answered from
 * the first run. A tracked call's answer goes through finish, which records the outcome and serves
 * waiting copies, before the caller's own sink gets it; answer_repeat reads the same record or
 * joins its waiting list. Each page pairs a hash table with a list in arrival order, and the two
 * must change together. Replies and sinks run with the mutex released.
 */
#include "shell/bridge/dispatched_calls.h"

#include <algorithm>
#include <utility>

namespace nuvri {
namespace {

std::size_t size_of(const BridgeReply& outcome) {
  if (const auto* json = std::get_if<BridgeReply::OkJson>(&outcome.outcome())) return json->text.size();
  if (const auto* raw = std::get_if<BridgeReply::OkRaw>(&outcome.outcome())) return raw->bytes.size();
  return dump_json(std::get<BridgeReply::Error>(outcome.outcome()).value).size();
}

}  // namespace

// Widened before the shift so that the callback id fills the upper half: ids 1 and 2 give
// 0x100000002, ids 2 and 1 give 0x200000001.
DispatchedCalls::CallKey DispatchedCalls::key_of(const BridgeCall& call) {
  return (static_cast<CallKey>(call.callback_id) << 32) | call.error_id;
}

Reply::Sink DispatchedCalls::track(std::string_view webview_label, const BridgeCall& call, Reply::Sink sink) {
  const DocumentId document = call.document.id;
  if (document == 0) return sink;
  const CallKey key = key_of(call);
  std::string label(webview_label);
  {
    const std::scoped_lock lock(mutex_);
    Page& page = pages_.try_emplace(label).first->second;
    // One document at a time: a call of another one means this one is gone.
    if (page.document != document) page = Page{.document = document};
    // A reused key drops its earlier record first; otherwise emplace would keep the old one and
    // the list would hold the key twice.
    if (const auto known = page.calls.find(key); known != page.calls.end()) forget_call(page, known);
    make_room_for_call(page);
    page.order.push_back(key);
    page.calls.emplace(key, Call{.place = std::prev(page.order.end())});
  }
  // The returned sink holds this object's address, so the object must outlive it.
  return [this, label = std::move(label), document, key, sink = std::move(sink)](BridgeReply outcome) {
    finish(label, document, key, outcome);
    sink(std::move(outcome));
  };
}

void DispatchedCalls::finish(const std::string& webview_label, DocumentId document, CallKey key,
                             const BridgeReply& outcome) {
  std::vector<Reply> waiting;
  {
    const std::scoped_lock lock(mutex_);
    const auto page = pages_.find(webview_label);
    if (page == pages_.end() || page->second.document != document) return;
    const auto call = page->second.calls.find(key);
    // The first outcome stands; for a call evicted while running nothing is recorded, though its
    // own sink still answers.
    if (call == page->second.calls.end() || call->second.finished) return;
    call->second.finished = true;
    waiting = std::exchange(call->second.waiting, {});
    keep_outcome(page->second, call->second, outcome);
  }
  for (const Reply& reply : waiting) reply(BridgeReply(outcome));
}

// Paths that return false leave reply untouched, because the caller then dispatches the call with
// it.
bool DispatchedCalls::answer_repeat(std::string_view webview_label, const BridgeCall& call, Reply& reply) {
  std::optional<BridgeReply> outcome;
  {
    const std::scoped_lock lock(mutex_);
    const auto page = pages_.find(webview_label);
    if (page == pages_.end() || page->second.document != call.document.id || call.document.id == 0) return false;
    const auto known = page->second.calls.find(key_of(call));
    if (known == page->second.calls.end()) return false;
    if (!known->second.finished) {
      if (known->second.waiting.size() < limits_.waiting_copies) known->second.waiting.push_back(std::move(reply));
      return true;
    }
    outcome = known->second.outcome;
  }
  reply(outcome ? std::move(*outcome) : BridgeReply::error(std::string(kOutcomeNotKept)));
  return true;
}

void DispatchedCalls::forget_page(std::string_view webview_label) {
  // Declared before the lock, so it is destroyed after the mutex is released.
  decltype(pages_)::node_type gone;
  const std::scoped_lock lock(mutex_);
  if (const auto page = pages_.find(webview_label); page != pages_.end()) gone = pages_.extract(page);
  // Unanswered copies are dropped after the lock: their document is gone.
}

void DispatchedCalls::forget_call(Page& page, std::unordered_map<CallKey, Call>::iterator call) {
  // outcome_size keeps its old value after keep_outcome resets an outcome, so without this test
  // those bytes would be subtracted twice.
  if (call->second.outcome) page.kept_bytes -= call->second.outcome_size;
  page.order.erase(call->second.place);
  page.calls.erase(call);
}

// The oldest finished call goes first; only when every kept call is still
// running does the oldest of those go.
void DispatchedCalls::make_room_for_call(Page& page) {
  while (!page.order.empty() && page.calls.size() >= limits_.calls) {
    const auto finished = std::find_if(page.order.begin(), page.order.end(),
                                       [&page](CallKey key) { return page.calls.at(key).finished; });
    forget_call(page, page.calls.find(finished != page.order.end() ? *finished : page.order.front()));
  }
}

// Outcomes are kept oldest out first, until they fit the budget; one larger
// than the whole budget is not kept at all.
void DispatchedCalls::keep_outcome(Page& page, Call& call, const BridgeReply& outcome) {
  const std::size_t size = size_of(outcome);
  if (size > limits_.outcome_bytes) return;
  // With a budget of 1,048,576, 900,000 bytes kept and 200,000 arriving, dropping an oldest
  // outcome of 100,000 brings the sum to 1,000,000 and the loop stops.
  for (auto it = page.order.begin(); it != page.order.end() && page.kept_bytes + size > limits_.outcome_bytes; ++it) {
    Call& older = page.calls.at(*it);
    if (!older.outcome) continue;
    page.kept_bytes -= older.outcome_size;
    older.outcome.reset();
  }
  call.outcome = outcome;
  call.outcome_size = size;
  page.kept_bytes += size;
}

}  // namespace nuvri
