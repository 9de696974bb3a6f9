#pragma once
// Channel messages too large to embed in a script wait here until the page
// fetches them through the channel service's `fetch` command.
#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>

#include "access/command_name.h"
#include "web/bridge_call.h"
#include "web/http_message.h"

namespace nuvri {

// The command name lives with the access check, which exempts it.
inline constexpr std::string_view kChannelFetchCommand = channel_fetch_command;
inline constexpr std::string_view kShellChannelIdHeader = "Shell-Channel-Id";

// JSON text or raw bytes.
struct ChannelData {
  std::variant<std::string, RawBytes> content;
};

class ChannelDataStore {
 public:
  // Stores the data under a fresh id and returns the id. Safe from any thread.
  std::uint32_t push(ChannelData data);
  // Removes and returns the data under `id`: each id can be fetched once.
  std::optional<ChannelData> take(std::uint32_t id);

 private:
  std::mutex mutex_;
  std::unordered_map<std::uint32_t, ChannelData> data_;
  std::atomic<std::uint32_t> next_id_{0};
};

// The `fetch` command: the data whose id the `Shell-Channel-Id` header names,
// JSON data as a JSON result and bytes as a raw one.
BridgeReply fetch_channel_data(ChannelDataStore& store, const HttpHeaders& headers);

}  // namespace nuvri
