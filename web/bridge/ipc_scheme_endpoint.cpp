/*
 * Decodes a page's scheme request into a BridgeCall and encodes the finished reply as an HTTP
 * response. `IpcSchemeReader::read` answers OPTIONS and unsupported methods at once; for a POST,
 * the command comes from the URL path, the ids, key and origin from headers, and the body is
 * decoded by its Content-Type. Helpers pass a refusal up as text in `std::expected`, and
 * `read_request` turns that text into a 500. The reader's origin parser is handed down as a
 * callable, so its cached origin is the only state kept between requests. Every response built
 * here goes through `with_cors`.
 */
#include "web/bridge/ipc_scheme_endpoint.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "web/assets/text_decoding.h"

namespace nuvri {
namespace {

constexpr std::string_view kOctetStream = "application/octet-stream";
constexpr std::string_view kJson = "application/json";
constexpr std::string_view kTextPlain = "text/plain";

bool is_token_char(char c) {
  // The cast matters: `std::isalnum` is undefined for a negative value, which a byte above 0x7f is
  // where `char` is signed.
  if (std::isalnum(static_cast<unsigned char>(c)) != 0) return true;
  return std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
}

std::vector<std::uint8_t> bytes_of(std::string_view text) { return {text.begin(), text.end()}; }

// Refusals need these headers as much as replies do: without them the browser hides the response
// from a cross-origin page, and without the expose entry script could not read `Shell-Response`.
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

std::expected<std::uint32_t, std::string> read_id_header(const HttpHeaders& headers, std::string_view name) {
  const auto value = find_header(headers, name);
  const std::string_view header = name;
  if (!value) return std::unexpected("missing " + std::string(header) + " header");
  // An empty value passes this check and is refused by the numeric one below, so "" and "-1" both
  // give the "numeric string" text.
  if (!is_header_text(*value)) return std::unexpected(std::string(header) + " header value must be a string");
  const auto id = parse_decimal_u32(*value);
  if (!id) return std::unexpected(std::string(header) + " header value must be a numeric string");
  return *id;
}

bool is_space(char c) { return c == ' ' || c == '\t'; }

// The "type/subtype" of a media type, as written in the request.
struct MediaTypeEssence {
  std::string_view type;
  std::string_view subtype;

  // Compared without regard to case, as media types are.
  bool is(std::string_view essence) const {
    // `essence` must contain a slash. Parameters were left out when the value was split, so
    // "Application/JSON; charset=utf-8" matches "application/json".
    const auto slash = essence.find('/');
    return equals_ignoring_ascii_case(type, essence.substr(0, slash)) &&
           equals_ignoring_ascii_case(subtype, essence.substr(slash + 1));
  }
};

// The essence of a Content-Type value, or nullopt when the value is not a
// media type with well-formed parameters.
std::optional<MediaTypeEssence> media_type_essence(std::string_view value) {
  // The result holds views into `value`, whose text must outlive it. The lambdas share the cursor
  // `at`, so the order of the calls is the grammar.
  if (!is_header_text(value)) return std::nullopt;
  std::size_t at = 0;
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
  // One round per parameter: for "; charset=utf-8" it passes the semicolon, the name, "=" and the
  // value, then stops at the end. A trailing ";" with nothing after it is accepted, while a space
  // around "=" is not.
  while (true) {
    skip_space();
    if (at == value.size()) break;
    if (value[at] != ';') return std::nullopt;
    ++at;
    skip_space();
    if (at == value.size()) break;
    if (token().empty() || at >= value.size() || value[at] != '=') return std::nullopt;
    ++at;
    // Inside quotes a ";" does not end the parameter, and a backslash skips the character after
    // it, so an escaped quote does not close the string.
    if (at < value.size() && value[at] == '"') {
      ++at;
      while (at < value.size() && value[at] != '"') at += value[at] == '\\' ? std::size_t{2} : std::size_t{1};
      // Needs `>=`, not `==`: a backslash as the very last character moves `at` one past the size.
      if (at >= value.size()) return std::nullopt;
      ++at;
    } else if (token().empty()) {
      return std::nullopt;
    }
  }
  return MediaTypeEssence{type, subtype};
}

std::expected<BridgeBody, std::string> read_body(const HttpHeaders& headers, std::vector<std::uint8_t>&& body) {
  const auto content_type = find_header(headers, "Content-Type");
  // No Content-Type means raw bytes, but one that is present and malformed is refused rather than
  // treated as raw.
  if (!content_type) return BridgeBody{std::move(body)};
  const auto essence = media_type_essence(*content_type);
  if (!essence) return std::unexpected(std::string("unknown content type"));
  if (essence->is(kOctetStream)) return BridgeBody{std::move(body)};
  if (!essence->is(kJson)) return std::unexpected("content type " + std::string(*content_type) + " is not implemented");
  // The empty object is what most calls send; it needs no parser.
  if (body.empty() || (body.size() == 2 && body[0] == '{' && body[1] == '}')) {
    return BridgeBody{nlohmann::json::object()};
  }
  try {
    return BridgeBody{nlohmann::json::parse(body.begin(), body.end())};
  } catch (const nlohmann::json::exception& error) {
    return std::unexpected(std::string(error.what()));
  }
}

std::expected<BridgeCall, std::string> read_call(HttpRequest&& request, const auto& parse_origin) {
  // The path is cut out before it is decoded, so an encoded "%3F" or "%2F" stays part of the
  // command instead of ending or splitting it.
  std::string command = utf8_lossy(percent_decode(url_path(request.url)));
  // Drops just the one slash that separates host and command; any further slash belongs to the
  // command.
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
  auto origin = parse_origin(*origin_text);
  if (!origin) return std::unexpected(std::string("Origin header is not a valid URL"));

  // Comes after the header checks, so a request refused for its headers costs no JSON parse. The
  // first check that fails decides the error text.
  auto body = read_body(request.headers, std::move(request.body));
  if (!body) return std::unexpected(std::move(body.error()));

  // Copied while the headers are still in place: the initializers below run in order, and
  // `headers` is moved out before `invoke_key` is set.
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

bool is_header_text(std::string_view value) {
  return std::ranges::all_of(value, [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte == '\t' || (byte >= 0x20 && byte < 0x7f);
  });
}

bool is_header_name(std::string_view name) { return !name.empty() && std::ranges::all_of(name, is_token_char); }

std::optional<std::uint32_t> parse_decimal_u32(std::string_view text) {
  // Leading zeros are fine, so "007" reads as 7. "4294967296" passes this digit check but
  // `from_chars` reports it out of range.
  if (text.empty() || !std::ranges::all_of(text, [](char c) { return c >= '0' && c <= '9'; })) return std::nullopt;
  std::uint32_t value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

namespace {

std::expected<BridgeCall, HttpResponse> read_request(HttpRequest&& request, const auto& parse_origin) {
  // Headers such as `Shell-Callback` make the browser send this pre-flight for a cross-origin
  // call. POST needs no entry of its own, since CORS permits it without a method list.
  if (request.method == "OPTIONS") {
    HttpResponse response;
    response.headers.push_back({"Access-Control-Allow-Headers", "*"});
    return std::unexpected(with_cors(std::move(response)));
  }
  // The comparison is case-sensitive, so "post" gets the 405 as well.
  if (request.method != "POST") return std::unexpected(text_response(405, "only POST and OPTIONS are allowed"));
  auto call = read_call(std::move(request), parse_origin);
  if (!call) return std::unexpected(failure(call.error()));
  return std::move(*call);
}

}  // namespace

std::expected<Url, std::string> IpcSchemeReader::parse_origin(std::string_view text) {
  // Testing `origin_` first matters: `origin_text_` starts out empty, so an empty text would
  // otherwise match before anything was parsed. The caller gets a copy, which it may move from
  // without harming the cache.
  if (origin_ && text == origin_text_) return *origin_;
  auto url = Url::parse(text);
  // A failed parse leaves the cached pair untouched, so `origin_text_` and `origin_` keep
  // describing the same origin.
  if (!url) return url;
  origin_text_.assign(text);
  origin_ = *url;
  return url;
}

std::expected<BridgeCall, HttpResponse> IpcSchemeReader::read(HttpRequest request) {
  return read_request(std::move(request), [this](std::string_view text) { return parse_origin(text); });
}

HttpResponse ipc_webview_gone_response() { return failure("failed to acquire webview reference"); }

// An error reply gets the same HTTP status as an ok one, so the page has to tell them apart by
// `Shell-Response`. Raw bytes are moved out of `reply`, which is why it is taken by value.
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
    // Reached for whatever is neither OkJson nor OkRaw; `std::get` would throw if the reply gained
    // a further kind without a branch here.
    response.body = bytes_of(dump_json(std::get<BridgeReply::Error>(reply.outcome()).value));
  }
  response.headers.push_back({"Content-Type", std::string(content_type)});
  return with_cors(std::move(response));
}

}  // namespace nuvri
