#pragma once
// The shell's end of a page's channel: a command that received a ChannelId
// argument opens one and streams messages to the page's callback. Copies
// share one message counter, so every message of one channel gets its own
// index whichever copy or thread sends it.
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "web/bridge/bridge_call.h"
#include "web/events/channel_argument.h"

namespace nuvri {

class ShellState;

class Channel {
 public:
  // `document`: the one that opened the channel (the call's); messages never
  // reach a document that replaced it.
  Channel(ShellState& shell, std::string_view webview_label, ChannelId id, PageDocument document);

  ChannelId id() const { return id_; }
  const std::string& webview_label() const { return webview_label_; }

  void send(const nlohmann::json& message) { send_json_text(dump_json(message)); }
  // `json_text` must be well-formed JSON.
  void send_json_text(std::string json_text);
  void send_bytes(RawBytes bytes);
  // Tells the page that no message follows; its index is the one after the last message.
  void end();

 private:
  std::uint32_t next_index() { return counter_->fetch_add(1, std::memory_order_relaxed); }
  // `stored`: the data id the script fetches, dropped when the page is gone.
  void evaluate(std::string script, std::optional<std::uint32_t> stored = std::nullopt) const;

  ShellState* shell_;
  std::string webview_label_;
  PageDocument document_;
  ChannelId id_;
  std::shared_ptr<std::atomic<std::uint32_t>> counter_;
};

}  // namespace nuvri
