/*
 * Holds channel data under numeric ids from the moment it is pushed until the one fetch that
 * removes it. Both store methods take the same mutex, so pushing and fetching may happen on
 * different threads. The fetch command reads the id from a request header, takes the data out of
 * the store and picks the reply's form from the variant's alternative.
 */
#include "web/channel_store.h"

#include <utility>

#include "web/ipc_scheme_endpoint.h"

namespace nuvri {

std::uint32_t ChannelDataStore::push(ChannelData data) {
  const std::scoped_lock lock(mutex_);
  // Relaxed order is enough here: the counter is only touched while the mutex is held.
  std::uint32_t id = next_id_.fetch_add(1, std::memory_order_relaxed);
  // After 2^32 pushes the counter wraps; never overwrite data still waiting.
  while (data_.contains(id)) id = next_id_.fetch_add(1, std::memory_order_relaxed);
  data_.emplace(id, std::move(data));
  return id;
}

std::optional<ChannelData> ChannelDataStore::take(std::uint32_t id) {
  const std::scoped_lock lock(mutex_);
  auto node = data_.extract(id);
  if (node.empty()) return std::nullopt;
  return std::move(node.mapped());
}

BridgeReply fetch_channel_data(ChannelDataStore& store, const HttpHeaders& headers) {
  const auto header = find_header(headers, kShellChannelIdHeader);
  const auto id = header && is_header_text(*header) ? parse_decimal_u32(*header) : std::nullopt;
  if (!id) return BridgeReply::error("missing channel id header");
  auto data = store.take(*id);
  if (!data) return BridgeReply::error("data not found");
  if (auto* json = std::get_if<std::string>(&data->content)) return BridgeReply::ok_json_text(std::move(*json));
  return BridgeReply::ok_raw(std::get<RawBytes>(std::move(data->content)));
}

}  // namespace nuvri
