#pragma once
// The message-posting transport: a text posted to the web view's "ipc"
// message handler becomes a BridgeCall, and a BridgeReply becomes the value
// (or the script) that settles the page's promise.
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "web/bridge/bridge_call.h"

namespace nuvri {

inline constexpr std::string_view kInvokeKeyMessageField = "__SHELL_INVOKE_KEY__";

// A posted text that carries no call. The page gets `script` evaluated (a
// console.error with `message`); the call it may have carried is lost.
struct IpcMessageError {
  std::string message;
  std::string script;
};

// What a posted call is judged by when its sender's URL is not known (no
// document announced, an opaque origin): a page the shell does not serve.
inline constexpr std::string_view kUnknownSenderUrl = "about:blank";

// The URL a posted call from `sender` is judged by: the sender document's
// own URL, or kUnknownSenderUrl.
Url sender_url(const PageDocument& sender);

// `sender` is the document that posted the text, as the engine reports it;
// its URL becomes the call's origin.
std::expected<BridgeCall, IpcMessageError> read_ipc_message(std::string_view text, const PageDocument& sender);

// Reads the posted texts of one web view, as read_ipc_message does. It keeps
// the URL it parsed for the last sender: a page posts call after call from
// the same document. Not thread-safe; one per handler.
class IpcMessageReader {
 public:
  std::expected<BridgeCall, IpcMessageError> read(std::string_view text, const PageDocument& sender);

 private:
  std::string sender_text_;
  std::optional<Url> sender_url_;
};

// console.error(<message as a JSON string>)
std::string console_error_script(std::string_view message);

// The JSON text of the value a reply settles its call with: an ok reply's
// JSON, raw bytes as an array of their values, an error's value.
std::string ipc_message_reply_json(const BridgeReply& reply);

// window.__SHELL_INTERNALS__.runCallback(<id>, <value>), with the JSON text
// `value_json` written as a script expression (large arrays and objects as
// JSON.parse of a literal, which engines read faster).
std::string run_callback_script(std::uint32_t callback_id, std::string_view value_json);

}  // namespace nuvri
