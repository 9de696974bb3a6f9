/*
 * Keeps channel data per web view until the page there fetches it or is dropped. Each entry
 * carries the label it was pushed for, and both fetching and dropping compare against that label
 * under the same mutex. Ids come from one counter shared by all labels, so an id alone does not
 * tell whose data it names.
 */
#include "web/events/channel_store.h"

#include <utility>

#include "web/bridge/ipc_scheme_endpoint.h"

namespace nuvri {

std::uint32_t ChannelDataStore::push(std::string_view webview_label, ChannelData data) {
  const std::scoped_lock lock(mutex_);
  std::uint32_t id = next_id_.fetch_add(1, std::memory_order_relaxed);
  // After 2^32 pushes the counter wraps; never overwrite data still waiting.
  while (entries_.contains(id)) id = next_id_.fetch_add(1, std::memory_order_relaxed);
  entries_.emplace(id, Entry{std::string(webview_label), std::move(data)});
  return id;
}

std::optional<ChannelData> ChannelDataStore::take(std::uint32_t id, std::string_view webview_label) {
  const std::scoped_lock lock(mutex_);
  const auto found = entries_.find(id);
  // A wrong label leaves the entry in place, so the page it belongs to can still fetch it. That is
  // why the label is compared before anything is moved or erased.
  if (found == entries_.end() || found->second.webview_label != webview_label) return std::nullopt;
  ChannelData data = std::move(found->second.data);
  entries_.erase(found);
  return data;
}

void ChannelDataStore::drop_page(std::string_view webview_label) {
  const std::scoped_lock lock(mutex_);
  std::erase_if(entries_, [webview_label](const auto& entry) { return entry.second.webview_label == webview_label; });
}

BridgeReply fetch_channel_data(ChannelDataStore& store, std::string_view webview_label, const HttpHeaders& headers) {
  const auto header = find_header(headers, kShellChannelIdHeader);
  const auto id = header && is_header_text(*header) ? parse_decimal_u32(*header) : std::nullopt;
  if (!id) return BridgeReply::error("missing channel id header");
  // From here the data is out of the store; a repeated request with the same id gets "data not
  // found".
  auto data = store.take(*id, webview_label);
  if (!data) return BridgeReply::error("data not found");
  if (auto* json = std::get_if<std::string>(&data->content)) return BridgeReply::ok_json_text(std::move(*json));
  return BridgeReply::ok_raw(std::get<RawBytes>(std::move(data->content)));
}

}  // namespace nuvri
