#pragma once
// Channels, as far as they are plain values: the argument through which a
// command receives a page's channel, and the scripts that hand one message
// (or the end of the stream) to the page's channel callback.
#include <cstddef>
#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "web/bridge/command_args.h"

namespace nuvri {

inline constexpr std::string_view kChannelPrefix = "__CHANNEL__:";
inline constexpr std::string_view kInvalidChannelString = "invalid channel string";
inline constexpr std::string_view kInvalidChannelId = "invalid channel ID";

// Messages up to these sizes travel inside the evaluated script; larger ones
// wait in the channel data store until the page fetches them.
inline constexpr std::size_t kMaxInlineJsonBytes = 8191;
inline constexpr std::size_t kMaxInlineRawBytes = 1023;

// A page's channel as a command receives it: the callback id the page
// registered for the channel's messages.
struct ChannelId {
  std::uint32_t callback = 0;
  friend bool operator==(const ChannelId&, const ChannelId&) = default;
};

// "__CHANNEL__:<decimal u32>" -> the id, or the text saying what is wrong.
std::expected<ChannelId, std::string> parse_channel_id(std::string_view text);

template <>
struct ArgType<ChannelId> {
  static constexpr std::string_view expected = "a channel string";
  static std::expected<ChannelId, std::string> from_json(const nlohmann::json& value) {
    if (!value.is_string()) return std::unexpected(std::string(kInvalidChannelString));
    return parse_channel_id(value.get_ref<const std::string&>());
  }
};

// runCallback(id, {message: <json>, index}) for JSON of at most kMaxInlineJsonBytes.
std::string channel_json_script(ChannelId channel, std::uint32_t index, std::string_view json_text);
// runCallback(id, {message: <ArrayBuffer>, index}) for at most kMaxInlineRawBytes.
std::string channel_bytes_script(ChannelId channel, std::uint32_t index, std::span<const std::uint8_t> bytes);
// Fetches the data stored under `data_id` and hands it on as message `index`;
// a failed fetch only reaches the page's console.
std::string channel_fetch_script(ChannelId channel, std::uint32_t index, std::uint32_t data_id);
// {end: true, index}: `index` is the one after the last message.
std::string channel_end_script(ChannelId channel, std::uint32_t index);

}  // namespace nuvri
