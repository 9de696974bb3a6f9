#pragma once
// The message-posting transport: a text posted to the web view's "ipc"
// message handler becomes a BridgeCall, and a BridgeReply becomes a script
// that settles the page's promise.
#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

#include "web/bridge_call.h"

namespace nuvri {

inline constexpr std::string_view kInvokeKeyMessageField = "__SHELL_INVOKE_KEY__";

// A posted text that carries no call. The page gets `script` evaluated (a
// console.error with `message`); the call it may have carried is lost.
struct IpcMessageError {
  std::string message;
  std::string script;
};

// `page_url` is the URL of the posting page as the web view reports it; it
// becomes the call's origin.
std::expected<BridgeCall, IpcMessageError> read_ipc_message(std::string_view text, std::string_view page_url);

// console.error(<message as a JSON string>)
std::string console_error_script(std::string_view message);

// window.__SHELL_INTERNALS__.runCallback(<id>, <value>): the callback id for
// an ok reply, the error id for an error.
std::string ipc_message_reply_script(std::uint32_t callback_id, std::uint32_t error_id, const BridgeReply& reply);

}  // namespace nuvri
