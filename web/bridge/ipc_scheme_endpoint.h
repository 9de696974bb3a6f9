#pragma once
// The "ipc" scheme endpoint: turns one scheme request of a page into a
// BridgeCall, and a BridgeReply into the scheme's HTTP answer.
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "web/bridge/bridge_call.h"
#include "web/bridge/http_message.h"

namespace nuvri {

inline constexpr std::string_view kShellCallbackHeader = "Shell-Callback";
inline constexpr std::string_view kShellErrorHeader = "Shell-Error";
inline constexpr std::string_view kShellInvokeKeyHeader = "Shell-Invoke-Key";
inline constexpr std::string_view kShellResponseHeader = "Shell-Response";

// Visible ASCII, space and tab: a header value that may be read as text.
bool is_header_text(std::string_view value);
// A header name: one or more token characters.
bool is_header_name(std::string_view name);
// Decimal digits only, and the number fits in 32 bits.
std::optional<std::uint32_t> parse_decimal_u32(std::string_view text);

// Reads the requests of one web view's "ipc" scheme. It keeps the last
// Origin header it parsed: a page's requests all carry the same one, and
// parsing it was a large share of reading a request. Not thread-safe; one
// per handler, used where the engine delivers its requests.
class IpcSchemeReader {
 public:
  // The call the request carries, or the answer to send right away: the
  // pre-flight answer to OPTIONS, 405 for other methods, 500 for a POST that
  // is not a well-formed call. Taken by value so a large body moves, not
  // copies.
  std::expected<BridgeCall, HttpResponse> read(HttpRequest request);

 private:
  std::expected<Url, std::string> parse_origin(std::string_view text);

  std::string origin_text_;
  std::optional<Url> origin_;
};

// The answer when the web view that sent the request no longer exists.
HttpResponse ipc_webview_gone_response();

// The scheme's answer to a call: status 200, `Shell-Response` "ok" or "error".
HttpResponse ipc_scheme_reply_response(BridgeReply reply);

}  // namespace nuvri
