#pragma once
// Channel messages too large to embed in a script wait here until the page
// fetches them through the channel service's `fetch` command. Each belongs to
// the web view it was sent to: only the page there can fetch it, and it goes
// when that page does, so one page can neither read another's messages nor
// leave its own behind for good.
#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>

#include "access/command_name.h"
#include "web/bridge/bridge_call.h"
#include "web/bridge/http_message.h"

namespace nuvri {

// kChannelFetchCommand (access/command_name.h) lives with the access check,
// which exempts it.
inline constexpr std::string_view kShellChannelIdHeader = "Shell-Channel-Id";

// JSON text or raw bytes.
struct ChannelData {
  std::variant<std::string, RawBytes> content;
};

// All members are safe from any thread.
class ChannelDataStore {
 public:
  // Stores data for the page in `webview_label` under a fresh id and returns the id.
  std::uint32_t push(std::string_view webview_label, ChannelData data);
  // Removes and returns the data under `id` if it was stored for the page in
  // `webview_label`: each id can be fetched once, and by that page only.
  std::optional<ChannelData> take(std::uint32_t id, std::string_view webview_label);
  // Forgets all data stored for the page in `webview_label`, which is gone.
  void drop_page(std::string_view webview_label);

 private:
  struct Entry {
    std::string webview_label;
    ChannelData data;
  };

  std::mutex mutex_;
  std::unordered_map<std::uint32_t, Entry> entries_;
  std::atomic<std::uint32_t> next_id_{0};
};

// The `fetch` command of the page in `webview_label`: the data whose id the
// `Shell-Channel-Id` header names, JSON data as a JSON result and bytes as a
// raw one. Data stored for another page is "not found", as if it did not exist.
BridgeReply fetch_channel_data(ChannelDataStore& store, std::string_view webview_label, const HttpHeaders& headers);

}  // namespace nuvri
