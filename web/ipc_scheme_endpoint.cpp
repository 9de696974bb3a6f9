/*
 * Translates between HTTP requests on the custom scheme and bridge calls and replies. A POST
 * becomes a call: the command comes from the URL path, the callback ids, invoke key and origin
 * from headers, and the arguments from the body as JSON or raw bytes. The first part that cannot
 * be read ends the translation with a plain-text 500 response. Replies go back with a header
 * telling ok from error, and the responses built here carry CORS headers so that page scripts can
 * read them.
 */
#include "web/ipc_scheme_endpoint.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace nuvri {
namespace {

constexpr std::string_view kOctetStream = "application/octet-stream";
constexpr std::string_view kJson = "application/json";
constexpr std::string_view kTextPlain = "text/plain";

// The characters HTTP allows in a token. Header names and the parts of a media type are both
// checked against this set.
bool is_token_char(char c) {
  if (std::isalnum(static_cast<unsigned char>(c)) != 0) return true;
  return std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
}

std::vector<std::uint8_t> bytes_of(std::string_view text) { return {text.begin(), text.end()}; }

// Added as the last step to failures as well as replies, since a browser hides a cross-origin
// response without the allow header from the page. The response header must be exposed by name, or
// scripts could not read it.
HttpResponse with_cors(HttpResponse response) {
  response.headers.push_back({"Access-Control-Allow-Origin", "*"});
  response.headers.push_back({"Access-Control-Expose-Headers", std::string(kShellResponseHeader)});
  return response;
}

HttpResponse text_response(int status, std::string_view text) {
  HttpResponse response;
  response.status = status;
  response.headers.push_back({"Content-Type", std::string(kTextPlain)});
  response.body = bytes_of(text);
  return with_cors(std::move(response));
}

HttpResponse failure(std::string_view text) { return text_response(500, text); }

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The path of the request URL, still percent-encoded. Taken by hand rather
// than through a strict URL parser: engines leave characters such as "|"
// unencoded in paths, and the command must still come through.
std::string_view url_path(std::string_view url) {
  std::string_view rest = url;
  if (const auto scheme_end = rest.find("://"); scheme_end != std::string_view::npos) {
    rest.remove_prefix(scheme_end + 3);
    const auto path_start = rest.find_first_of("/?#");
    rest.remove_prefix(path_start == std::string_view::npos ? rest.size() : path_start);
  } else if (const auto colon = rest.find(':'); colon != std::string_view::npos) {
    rest.remove_prefix(colon + 1);
  }
  return rest.substr(0, rest.find_first_of("?#"));
}

// Decodes "%3A" to ":" and keeps a "%" without two hex digits after it as it stands, so "50%" and
// "%zz" come through unchanged. The result may hold arbitrary bytes, which is why read_call passes
// it through replace_invalid_utf8.
std::string percent_decode(std::string_view text) {
  std::string decoded;
  decoded.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size()) {
      const int high = hex_value(text[i + 1]);
      const int low = hex_value(text[i + 2]);
      if (high >= 0 && low >= 0) {
        decoded.push_back(static_cast<char>(high * 16 + low));
        i += 2;
        continue;
      }
    }
    decoded.push_back(text[i]);
  }
  return decoded;
}

// Length of the well-formed UTF-8 sequence at `at`, or 0 with `valid_prefix`
// set to how many bytes belong to the broken sequence (at least 1), so that
// each broken sequence becomes exactly one U+FFFD, as decoders commonly do.
std::size_t utf8_sequence(std::string_view text, std::size_t at, std::size_t& valid_prefix) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  valid_prefix = 1;
  if (lead < 0x80) return 1;
  std::size_t length = 0;
  unsigned char low = 0x80;
  unsigned char high = 0xbf;
  // 0xc0 and 0xc1 could only start overlong forms, so they fall through to the final branch, as do
  // stray continuation bytes and leads above 0xf4.
  if (lead >= 0xc2 && lead <= 0xdf) {
    length = 2;
  } else if (lead >= 0xe0 && lead <= 0xef) {
    length = 3;
    // The narrowed ranges for the second byte shut out what the lead byte alone cannot: overlong
    // forms after 0xe0 and 0xf0, surrogates after 0xed, and values above U+10FFFF after 0xf4.
    if (lead == 0xe0) low = 0xa0;
    if (lead == 0xed) high = 0x9f;
  } else if (lead >= 0xf0 && lead <= 0xf4) {
    length = 4;
    if (lead == 0xf0) low = 0x90;
    if (lead == 0xf4) high = 0x8f;
  } else {
    return 0;
  }
  for (std::size_t i = 1; i < length; ++i) {
    if (at + i >= text.size()) return 0;
    const unsigned char next = byte(at + i);
    if (next < low || next > high) return 0;
    // Only the second byte has a special range; later ones may be anything from 0x80 to 0xbf.
    low = 0x80;
    high = 0xbf;
    // Counts the bytes accepted so far. For E2 82 41 the third byte fails with the count at 2, so
    // E2 82 becomes one replacement character and 41 is read afresh as "A".
    valid_prefix = i + 1;
  }
  return length;
}

std::string replace_invalid_utf8(std::string_view text) {
  std::string result;
  result.reserve(text.size());
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t broken = 0;
    if (const auto length = utf8_sequence(text, at, broken); length > 0) {
      result.append(text.substr(at, length));
      at += length;
    } else {
      result.append("\xEF\xBF\xBD");
      // `broken` is at least 1 whenever the length is 0, so the loop moves forward on bad input
      // too.
      at += broken;
    }
  }
  return result;
}

// Reports a missing header, a value with unprintable or non-ASCII characters, and a value that is
// not a decimal u32 as three different errors, each naming the header.
std::expected<std::uint32_t, std::string> read_id_header(const HttpHeaders& headers, std::string_view name) {
  const auto value = find_header(headers, name);
  const std::string header(name);
  if (!value) return std::unexpected("missing " + header + " header");
  if (!is_header_text(*value)) return std::unexpected(header + " header value must be a string");
  const auto id = parse_decimal_u32(*value);
  if (!id) return std::unexpected(header + " header value must be a numeric string");
  return *id;
}

bool is_space(char c) { return c == ' ' || c == '\t'; }

// The lower-case "type/subtype" of a Content-Type value, or nullopt when the
// value is not a media type with well-formed parameters.
std::optional<std::string> media_type_essence(std::string_view value) {
  if (!is_header_text(value)) return std::nullopt;
  std::size_t at = 0;
  // The lambdas share `at`: skip_space and token both advance it, so the order of the calls below
  // is the grammar itself.
  const auto skip_space = [&] {
    while (at < value.size() && is_space(value[at])) ++at;
  };
  const auto token = [&] {
    const std::size_t start = at;
    while (at < value.size() && is_token_char(value[at])) ++at;
    return value.substr(start, at - start);
  };
  skip_space();
  const auto type = token();
  if (type.empty() || at >= value.size() || value[at] != '/') return std::nullopt;
  ++at;
  const auto subtype = token();
  if (subtype.empty()) return std::nullopt;
  // Each round reads one ";name=value" parameter. A trailing ";" is accepted, but a name without
  // "=" or an unquoted empty value rejects the whole header. Parameters are checked and then
  // dropped: "Application/JSON; charset=utf-8" yields "application/json".
  while (true) {
    skip_space();
    if (at == value.size()) break;
    if (value[at] != ';') return std::nullopt;
    ++at;
    skip_space();
    if (at == value.size()) break;
    if (token().empty() || at >= value.size() || value[at] != '=') return std::nullopt;
    ++at;
    if (at < value.size() && value[at] == '"') {
      ++at;
      while (at < value.size() && value[at] != '"') at += value[at] == '\\' ? std::size_t{2} : std::size_t{1};
      // An unclosed quote ends here, including one whose last backslash made `at` step past the
      // end.
      if (at >= value.size()) return std::nullopt;
      ++at;
    } else if (token().empty()) {
      return std::nullopt;
    }
  }
  std::string essence;
  essence.reserve(type.size() + 1 + subtype.size());
  for (const char c : type) essence.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  essence.push_back('/');
  for (const char c : subtype) essence.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  return essence;
}

// Without a Content-Type the body is taken as raw bytes, the same as for an octet stream. The body
// is moved only on the paths that keep it as bytes.
std::expected<BridgeBody, std::string> read_body(const HttpHeaders& headers, std::vector<std::uint8_t>&& body) {
  const auto content_type = find_header(headers, "Content-Type");
  if (!content_type) return BridgeBody{std::move(body)};
  const auto essence = media_type_essence(*content_type);
  if (!essence) return std::unexpected(std::string("unknown content type"));
  if (*essence == kOctetStream) return BridgeBody{std::move(body)};
  if (*essence != kJson) return std::unexpected("content type " + std::string(*content_type) + " is not implemented");
  // An empty text is not valid JSON, so a call without arguments is given an empty object instead
  // of a parse error.
  if (body.empty()) return BridgeBody{nlohmann::json::object()};
  try {
    return BridgeBody{nlohmann::json::parse(body.begin(), body.end())};
  } catch (const nlohmann::json::exception& error) {
    // The exception stops here and its text becomes the message of the failure response.
    return std::unexpected(std::string(error.what()));
  }
}

std::expected<BridgeCall, std::string> read_call(HttpRequest&& request) {
  // Decoding comes before the UTF-8 repair because percent escapes can produce invalid bytes.
  // "/plugin%3Afs" becomes "/plugin:fs", and the next line removes one leading slash.
  std::string command = replace_invalid_utf8(percent_decode(url_path(request.url)));
  if (!command.empty() && command.front() == '/') command.erase(0, 1);

  const auto callback_id = read_id_header(request.headers, kShellCallbackHeader);
  if (!callback_id) return std::unexpected(callback_id.error());
  const auto error_id = read_id_header(request.headers, kShellErrorHeader);
  if (!error_id) return std::unexpected(error_id.error());

  const auto invoke_key = find_header(request.headers, kShellInvokeKeyHeader);
  if (!invoke_key) return std::unexpected("missing " + std::string(kShellInvokeKeyHeader) + " header");
  if (!is_header_text(*invoke_key)) {
    return std::unexpected(std::string(kShellInvokeKeyHeader) + " header value must be a string");
  }

  const auto origin_text = find_header(request.headers, "Origin");
  if (!origin_text) return std::unexpected(std::string("missing Origin header"));
  if (!is_header_text(*origin_text)) return std::unexpected(std::string("Origin header value must be a string"));
  auto origin = Url::parse(*origin_text);
  if (!origin) return std::unexpected(std::string("Origin header is not a valid URL"));

  // The body is read after the header checks, so a request lacking a header is refused without
  // parsing its JSON.
  auto body = read_body(request.headers, std::move(request.body));
  if (!body) return std::unexpected(std::move(body.error()));

  // The call gets its own copy of the key, since `invoke_key` is a view and the headers are moved
  // into the call below.
  std::string key(*invoke_key);
  return BridgeCall{
      .command = std::move(command),
      .callback_id = *callback_id,
      .error_id = *error_id,
      .origin = std::move(*origin),
      .body = std::move(*body),
      .headers = std::move(request.headers),
      .invoke_key = std::move(key),
  };
}

}  // namespace

// Accepts tab and printable ASCII. An empty value passes, so callers that need content must check
// for it themselves.
bool is_header_text(std::string_view value) {
  return std::ranges::all_of(value, [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte == '\t' || (byte >= 0x20 && byte < 0x7f);
  });
}

bool is_header_name(std::string_view name) { return !name.empty() && std::ranges::all_of(name, is_token_char); }

std::optional<std::uint32_t> parse_decimal_u32(std::string_view text) {
  if (text.empty() || !std::ranges::all_of(text, [](char c) { return c >= '0' && c <= '9'; })) return std::nullopt;
  std::uint32_t value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The digit check has passed, so what fails here is overflow: "4294967295" is accepted and
  // "4294967296" is not. Leading zeros are fine, "007" gives 7.
  if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::expected<BridgeCall, HttpResponse> read_ipc_scheme_request(HttpRequest request) {
  if (request.method == "OPTIONS") {
    HttpResponse response;
    response.headers.push_back({"Access-Control-Allow-Headers", "*"});
    // The unexpected side carries any response to send without running a command, so a preflight
    // answer goes this way although it is no failure.
    return std::unexpected(with_cors(std::move(response)));
  }
  if (request.method != "POST") return std::unexpected(text_response(405, "only POST and OPTIONS are allowed"));
  auto call = read_call(std::move(request));
  if (!call) return std::unexpected(failure(call.error()));
  return std::move(*call);
}

HttpResponse ipc_webview_gone_response() { return failure("failed to acquire webview reference"); }

// An error reply from a command keeps the default status, unlike the 500 of a request that could
// not be read, so the page has to look at the response header to tell the outcome.
HttpResponse ipc_scheme_reply_response(BridgeReply reply) {
  HttpResponse response;
  response.headers.push_back({std::string(kShellResponseHeader), reply.is_ok() ? "ok" : "error"});
  std::string_view content_type = kJson;
  if (auto* json = std::get_if<BridgeReply::OkJson>(&reply.outcome())) {
    response.body = bytes_of(json->text);
  } else if (auto* raw = std::get_if<BridgeReply::OkRaw>(&reply.outcome())) {
    response.body = std::move(raw->bytes);
    content_type = kOctetStream;
  } else {
    response.body = bytes_of(dump_json(std::get<BridgeReply::Error>(reply.outcome()).value));
  }
  response.headers.push_back({"Content-Type", std::string(content_type)});
  return with_cors(std::move(response));
}

}  // namespace nuvri
