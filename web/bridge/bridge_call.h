#pragma once
// One page call as the shell receives it, its outcome, and the one-shot
// function through which the outcome goes back to the page.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "settings/url.h"
#include "web/bridge/http_message.h"
#include "web/bridge/page_document.h"

namespace nuvri {

using RawBytes = std::vector<std::uint8_t>;

// A command's arguments: a JSON value, or the raw bytes of a byte buffer the
// page passed instead of an argument object.
using BridgeBody = std::variant<nlohmann::json, RawBytes>;

struct BridgeCall {
  // "plugin:<service>|<command>" for service commands, a bare name otherwise.
  std::string command;
  std::uint32_t callback_id = 0;
  std::uint32_t error_id = 0;
  // The calling page's origin (scheme transport) or the URL of the document
  // that posted it (message transport): what the call is judged by.
  Url origin;
  // The document the call came from, where its reply and what it sets up
  // (listeners, channels) belong; id 0 when that is not known, and then
  // nothing is evaluated into any page for it.
  PageDocument document;
  BridgeBody body;
  HttpHeaders headers;
  std::string invoke_key;
};

// Serialises a JSON value without ever throwing: strings that hold invalid
// UTF-8 (possible only for values built in C++) get U+FFFD instead.
inline std::string dump_json(const nlohmann::json& value) {
  return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

class BridgeReply {
 public:
  struct OkJson {
    std::string text;
  };
  struct OkRaw {
    RawBytes bytes;
  };
  struct Error {
    nlohmann::json value;
  };
  using Outcome = std::variant<OkJson, OkRaw, Error>;

  static BridgeReply ok(const nlohmann::json& value) { return ok_json_text(dump_json(value)); }
  // `json_text` must be well-formed JSON: the message transport embeds it in
  // a script as it is.
  static BridgeReply ok_json_text(std::string json_text) {
    return BridgeReply(std::in_place_type<OkJson>, std::move(json_text));
  }
  static BridgeReply ok_raw(RawBytes bytes) { return BridgeReply(std::in_place_type<OkRaw>, std::move(bytes)); }
  static BridgeReply error(nlohmann::json value) { return BridgeReply(std::in_place_type<Error>, std::move(value)); }

  bool is_ok() const { return !std::holds_alternative<Error>(outcome_); }
  const Outcome& outcome() const { return outcome_; }
  Outcome& outcome() { return outcome_; }

 private:
  template <typename Kind, typename Value>
  BridgeReply(std::in_place_type_t<Kind> kind, Value&& value) : outcome_(kind, Kind{std::forward<Value>(value)}) {}
  Outcome outcome_;
};

// Answers a call at most once. It may be called from any thread; a second
// call, or one on a moved-from Reply, does nothing. Destroying it unanswered
// sends nothing at all, which is what a call with a wrong invoke key gets.
class Reply {
 public:
  using Sink = std::function<void(BridgeReply)>;

  explicit Reply(Sink sink) : state_(std::make_unique<State>(std::move(sink))) {}
  Reply(Reply&&) noexcept = default;
  Reply& operator=(Reply&&) noexcept = default;
  Reply(const Reply&) = delete;
  Reply& operator=(const Reply&) = delete;
  ~Reply() = default;

  void operator()(BridgeReply reply) const noexcept {
    if (!state_ || state_->answered.exchange(true)) return;
    // Only the winning caller gets here, so it may take the sink; taking it
    // also frees whatever the sink holds once the answer is out.
    Sink sink = std::move(state_->sink);
    if (!sink) return;
    try {
      sink(std::move(reply));
    } catch (...) {
      // The sink belongs to the backend; an answer it cannot deliver must not
      // unwind into the command that produced it.
    }
  }

  bool answered() const noexcept { return !state_ || state_->answered.load(); }

 private:
  struct State {
    explicit State(Sink s) : sink(std::move(s)) {}
    std::atomic<bool> answered{false};
    Sink sink;
  };
  std::unique_ptr<State> state_;
};

}  // namespace nuvri
