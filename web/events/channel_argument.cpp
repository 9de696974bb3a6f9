/*
 * Turns a channel string into a callback id and builds the scripts that call that callback in the
 * page. Each script carries an index beside its message or end mark. Small messages are written
 * into the script itself, while the fetch variant names a stored data id that the page exchanges
 * for the message, so that data must be in the store before the script runs.
 */
#include "web/events/channel_argument.h"

#include "web/events/channel_store.h"
#include "web/bridge/ipc_scheme_endpoint.h"

namespace nuvri {
namespace {

// Leaves the call's parenthesis open. index_member closes the argument object and then the call,
// so the two belong together.
std::string run_callback_prefix(ChannelId channel) {
  return "window.__SHELL_INTERNALS__.runCallback(" + std::to_string(channel.callback) + ", ";
}

std::string index_member(std::uint32_t index) { return ", index: " + std::to_string(index) + "})"; }

}  // namespace

std::expected<ChannelId, std::string> parse_channel_id(std::string_view text) {
  if (!text.starts_with(kChannelPrefix)) return std::unexpected(std::string(kInvalidChannelString));
  // "__CHANNEL__:7" gives 7; an empty rest, a sign or a number above 4294967295 is an invalid id.
  const auto id = parse_decimal_u32(text.substr(kChannelPrefix.size()));
  if (!id) return std::unexpected(std::string(kInvalidChannelId));
  return ChannelId{*id};
}

std::string channel_json_script(ChannelId channel, std::uint32_t index, std::string_view json_text) {
  std::string script = run_callback_prefix(channel);
  script.reserve(script.size() + json_text.size() + 40);
  script += "{message: ";
  script += json_text;
  script += index_member(index);
  script += ';';
  return script;
}

std::string channel_bytes_script(ChannelId channel, std::uint32_t index, std::span<const std::uint8_t> bytes) {
  std::string script = run_callback_prefix(channel);
  // A byte takes at most three digits and a comma, hence four characters each.
  script.reserve(script.size() + bytes.size() * 4 + 60);
  script += "{message: new Uint8Array([";
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (i != 0) script += ',';
    script += std::to_string(bytes[i]);
  }
  script += "]).buffer";
  script += index_member(index);
  script += ';';
  return script;
}

std::string channel_fetch_script(ChannelId channel, std::uint32_t index, std::uint32_t data_id) {
  const std::string command = nlohmann::json(std::string(kChannelFetchCommand)).dump();
  const std::string header = nlohmann::json(std::string(kShellChannelIdHeader)).dump();
  // The error handler is the second argument of `then`, so it sees a failed invoke but not an
  // exception thrown by the callback itself.
  return "window.__SHELL_INTERNALS__.invoke(" + command + ", null, {headers: {" + header + ": \"" +
         std::to_string(data_id) + "\"}}).then((response) => " + run_callback_prefix(channel) +
         "{message: response" + index_member(index) + ", (error) => console.error(error));";
}

std::string channel_end_script(ChannelId channel, std::uint32_t index) {
  return run_callback_prefix(channel) + "{end: true" + index_member(index) + ";";
}

}  // namespace nuvri
