#pragma once
// The calls a web view's document has had dispatched over the "ipc" scheme,
// and how each ended, so that no call runs twice. A page whose fetch of the
// scheme fails sends that call again by message posting, and a fetch can fail
// in the page after the shell has received and run the call (the page
// stopped loading, the engine refused the answer): the posted copy then gets
// the first run's outcome, at once or when it is known, instead of running
// again.
//
// A call is known by its document and its two callback ids, which the page
// draws at random for each call. What is kept is bounded: at most
// `Limits::calls` calls per web view (the oldest finished one goes first),
// and outcomes up to `Limits::outcome_bytes` in all (a call whose outcome no
// longer fits is still known to have run, and its copy is refused instead).
// Only the web view's current document is kept; everything goes with it.
//
// Thread-safe: scheme calls arrive on the main thread, their outcomes from
// whichever thread a command answers on.
#include <cstddef>
#include <cstdint>
#include <list>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "web/bridge/bridge_call.h"

namespace nuvri {

// What the posted copy of a call gets when the call ran over the scheme but
// its outcome was not kept.
inline constexpr std::string_view kOutcomeNotKept =
    "the call already ran, and its outcome was too large to keep for sending again";

class DispatchedCalls {
 public:
  struct Limits {
    std::size_t calls = 1024;
    std::size_t outcome_bytes = std::size_t{1} << 20;
    // Copies of one running call that wait for it; the transport sends one,
    // and any further ones a page makes up are dropped unanswered.
    std::size_t waiting_copies = 8;
  };

  DispatchedCalls() = default;
  explicit DispatchedCalls(Limits limits) : limits_(limits) {}

  // A scheme call of `call.document` about to be dispatched: returns the sink
  // to answer it with, which keeps the outcome and then hands it to `sink`.
  // A call of no known document (id 0) is not kept.
  Reply::Sink track(std::string_view webview_label, const BridgeCall& call, Reply::Sink sink);

  // A posted call. When the same call was dispatched over the scheme for the
  // same document, `reply` gets that run's outcome (now, or when the run
  // ends) and this returns true: the call must not be dispatched again.
  bool answer_repeat(std::string_view webview_label, const BridgeCall& call, Reply& reply);

  // The web view's document has been replaced, or the web view is gone.
  void forget_page(std::string_view webview_label);

 private:
  using CallKey = std::uint64_t;

  struct Call {
    std::list<CallKey>::iterator place;
    bool finished = false;
    std::optional<BridgeReply> outcome;
    std::size_t outcome_size = 0;
    std::vector<Reply> waiting;
  };

  struct Page {
    DocumentId document = 0;
    std::unordered_map<CallKey, Call> calls;
    std::list<CallKey> order;  // oldest first
    std::size_t kept_bytes = 0;
  };

  static CallKey key_of(const BridgeCall& call);
  void finish(const std::string& webview_label, DocumentId document, CallKey key, const BridgeReply& outcome);
  static void forget_call(Page& page, std::unordered_map<CallKey, Call>::iterator call);
  void make_room_for_call(Page& page);
  void keep_outcome(Page& page, Call& call, const BridgeReply& outcome);

  Limits limits_;
  std::mutex mutex_;
  std::map<std::string, Page, std::less<>> pages_;
};

}  // namespace nuvri
