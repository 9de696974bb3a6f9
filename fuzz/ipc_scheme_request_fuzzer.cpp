// The "ipc" scheme endpoint reads whatever a page sends to the scheme: any
// method, any path, any headers, any body. The request is built from the
// fuzz bytes field by field, mostly well-formed so that the body readers are
// reached, with every field sometimes replaced by arbitrary bytes.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "web/bridge/ipc_scheme_endpoint.h"

namespace nuvri::fuzz {
namespace {

// Turns fuzz bytes into one request, forecasts from its headers whether it can be a call, and
// holds IpcSchemeReader to that forecast. The entry point keeps a copy of the request, lets the
// reader consume the original and sorts the outcome into pre-flight, wrong method, refusal or
// call. A call is compared with the copy, read a second time from a re-encoded URL, and then used
// to make a reply whose response is checked too. The first broken check aborts the run.
constexpr std::array<std::string_view, 6> kUrlPrefixes{
    "ipc://localhost/", "ipc://localhost/plugin%3Awindow%7Ctitle", "ipc://localhost", "ipc:", "ipc://other/", ""};
constexpr std::array<std::string_view, 5> kOrigins{"https://app.quillmark.example", "shell://localhost", "null",
                                                   "http://127.0.0.1:8080", "ipc://localhost"};
// Upper case, a parameter and a bare semicolon vary the types that check_call matches by substring
// after lower-casing. Under text/plain it allows neither kind of body, so such a request must be
// refused.
constexpr std::array<std::string_view, 6> kContentTypes{
    "application/json", "application/octet-stream", "application/json; charset=utf-8",
    "text/plain",       "APPLICATION/JSON",         "application/json;"};
// Methods are case-sensitive here: post must be refused just like GET.
constexpr std::array<std::string_view, 5> kMethods{"GET", "PUT", "post", "HEAD", "DELETE"};

// Tab and printable ASCII pass; DEL and bytes from 0x80 up do not. An empty value passes too, so
// an empty key counts as valid.
bool is_header_text_model(std::string_view value) {
  return std::ranges::all_of(value, [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte == '\t' || (byte >= 0x20 && byte <= 0x7E);
  });
}

bool is_u32_text(std::string_view value) {
  if (value.empty() || !std::ranges::all_of(value, [](char c) { return c >= '0' && c <= '9'; })) return false;
  // Leading zeros do not count towards the size: 0000000000042 becomes 42. For zeros alone the
  // search gives npos, which min turns into the length, as substr would throw on npos.
  const auto digits = value.substr(std::min(value.find_first_not_of('0'), value.size()));
  // Two texts of ten digits compare in numeric order, so no conversion can overflow: 4294967295
  // passes and 4294967296 does not.
  return digits.size() < 10 || (digits.size() == 10 && digits <= "4294967295");
}

std::string lower(std::string_view text) {
  std::string out(text);
  // The cast matters: tolower is undefined for a negative char other than EOF, and fuzz text can
  // hold bytes above 0x7F.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// What the page's encodeURIComponent makes of a command name.
std::string encode_uri_component(std::string_view text) {
  static constexpr std::string_view kUnreserved = "-_.!~*'()";
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    // The 0x80 bound keeps a locale's accented letters out. UTF-8 is escaped byte by byte, so é
    // becomes %C3%A9.
    if (std::isalnum(byte) != 0 && byte < 0x80) {
      out.push_back(c);
    } else if (kUnreserved.find(c) != std::string_view::npos) {
      out.push_back(c);
    } else {
      out.push_back('%');
      out.push_back(kHex[byte >> 4U]);
      out.push_back(kHex[byte & 0x0FU]);
    }
  }
  return out;
}

std::optional<std::string_view> header(const HttpHeaders& headers, std::string_view name) {
  return find_header(headers, name);
}

void check_cors(const HttpResponse& response) {
  // A missing header is an empty optional, which never equals a value, so absence fails just as a
  // wrong value does.
  check(header(response.headers, "Access-Control-Allow-Origin") == "*", "every answer allows any origin");
  check(header(response.headers, "Access-Control-Expose-Headers") == kShellResponseHeader,
        "every answer exposes Shell-Response");
}

void check_failure(const HttpResponse& response, int status) {
  check(response.status == status, "failure status");
  check(header(response.headers, "Content-Type") == "text/plain", "failures are plain text");
  // check_reply expects this header on both kinds of outcome, so its absence sets a refused
  // request apart from a command's own error.
  check(!header(response.headers, kShellResponseHeader), "a failure of the endpoint is no call outcome");
  check(!response.body.empty(), "a failure says what went wrong");
  check_cors(response);
}

// The request with the forecast for it. build sets the flags from the finished header list and not
// from its own choices, since random bytes can form a valid header or spoil one.
struct BuiltRequest {
  HttpRequest request;
  // Whether the header the endpoint needs is there, valid, as the endpoint
  // should judge it.
  bool ids_valid = false;
  bool key_valid = false;
  // Presence only: an origin in a bad form still counts, and the entry point allows for a refusal
  // on that ground.
  bool origin_present = false;
};

// The valid value is already made when this is called, so it uses up fuzz bytes even if an
// arbitrary one replaces it.
std::string header_value(FuzzedDataProvider& in, bool arbitrary, std::string valid) {
  return arbitrary ? in.ConsumeRandomLengthString(24) : std::move(valid);
}

BuiltRequest build(FuzzedDataProvider& in) {
  BuiltRequest built;
  HttpRequest& request = built.request;
  // Of the 256 byte values 200 give POST, 15 OPTIONS, 25 a listed method (217 % 5 = 2, post) and
  // 16 arbitrary text. Once the input runs out the provider yields zero, which means POST with the
  // five standard headers left in.
  const auto method = in.ConsumeIntegral<std::uint8_t>();
  if (method < 200) {
    request.method = "POST";
  } else if (method < 215) {
    request.method = "OPTIONS";
  } else if (method < 240) {
    request.method = std::string(kMethods[method % kMethods.size()]);
  } else {
    // These bytes may also spell POST, so the entry point goes by the method itself and not by the
    // branch taken here.
    request.method = in.ConsumeRandomLengthString(8);
  }
  request.url = std::string(in.PickValueInArray(kUrlPrefixes)) + in.ConsumeRandomLengthString(64);

  // One bit per header: present; another: its value is arbitrary bytes.
  const auto present = in.ConsumeIntegral<std::uint8_t>();
  const auto arbitrary = in.ConsumeIntegral<std::uint8_t>();
  const auto lower_names = in.ConsumeIntegral<std::uint8_t>();
  const auto add = [&](int bit, std::string_view name, std::string value) {
    if ((present & (1U << bit)) != 0) return;  // a set bit leaves the header out
    request.headers.push_back({(lower_names & (1U << bit)) != 0 ? lower(name) : std::string(name), std::move(value)});
  };
  const auto bit = [](std::uint8_t set, int i) { return (set & (1U << i)) != 0; };
  add(0, kShellCallbackHeader, header_value(in, bit(arbitrary, 0), std::to_string(in.ConsumeIntegral<std::uint32_t>())));
  add(1, kShellErrorHeader, header_value(in, bit(arbitrary, 1), std::to_string(in.ConsumeIntegral<std::uint32_t>())));
  // Even the valid key is raw fuzz bytes, which is why key_valid has to look at its content.
  add(2, kShellInvokeKeyHeader, header_value(in, bit(arbitrary, 2), in.ConsumeBytesAsString(20)));
  add(3, "Origin", header_value(in, bit(arbitrary, 3), std::string(in.PickValueInArray(kOrigins))));
  add(4, "Content-Type", header_value(in, bit(arbitrary, 4), std::string(in.PickValueInArray(kContentTypes))));
  const auto extra = in.ConsumeIntegralInRange<int>(0, 3);
  for (int i = 0; i < extra; ++i) {
    std::string name = in.ConsumeRandomLengthString(16);
    std::string value = in.ConsumeRandomLengthString(16);
    // The upper end is the current size, so an extra header can land before, between or after the
    // others; it may also repeat one of their names.
    const auto at = in.ConsumeIntegralInRange<std::size_t>(0, request.headers.size());
    request.headers.insert(request.headers.begin() + static_cast<std::ptrdiff_t>(at), {std::move(name), std::move(value)});
  }
  // Takes whatever is left, so it has to be the last draw from the input.
  request.body = in.ConsumeRemainingBytes<std::uint8_t>();

  const auto callback = header(request.headers, kShellCallbackHeader);
  const auto error = header(request.headers, kShellErrorHeader);
  const auto key = header(request.headers, kShellInvokeKeyHeader);
  // Presence is tested first, because dereferencing an empty optional is undefined.
  built.ids_valid = callback && error && is_u32_text(*callback) && is_u32_text(*error);
  built.key_valid = key && is_header_text_model(*key);
  built.origin_present = header(request.headers, "Origin").has_value();
  return built;
}

// Needs a request for which the three flags hold: it dereferences the id, key and origin headers
// without testing them.
void check_call(const BridgeCall& call, const HttpRequest& sent) {
  check(is_utf8(call.command), "the command is text");
  check(call.callback_id == std::stoull(std::string(*header(sent.headers, kShellCallbackHeader))), "callback id as sent");
  check(call.error_id == std::stoull(std::string(*header(sent.headers, kShellErrorHeader))), "error id as sent");
  check(call.invoke_key == *header(sent.headers, kShellInvokeKeyHeader), "invoke key as sent");
  check(call.origin.text() == *header(sent.headers, "Origin"), "origin as sent");
  // Equal sizes also keep the indexing in the loop within bounds; order and repeated names must
  // survive as well.
  check(call.headers.size() == sent.headers.size(), "all headers are kept");
  for (std::size_t i = 0; i < sent.headers.size(); ++i) {
    check(call.headers[i].name == sent.headers[i].name && call.headers[i].value == sent.headers[i].value,
          "headers are kept as sent");
  }

  const auto content_type = header(sent.headers, "Content-Type");
  if (const auto* raw = std::get_if<RawBytes>(&call.body)) {
    check(*raw == sent.body, "a byte body arrives unchanged");
    check(!content_type || lower(*content_type).find("application/octet-stream") != std::string::npos,
          "bytes only without a type or as application/octet-stream");
  } else {
    const auto& json = std::get<nlohmann::json>(call.body);
    check(content_type && lower(*content_type).find("application/json") != std::string::npos,
          "JSON only as application/json");
    // Empty text is not JSON and would parse to a discarded value, so this case has its own rule.
    if (sent.body.empty()) {
      check(json == nlohmann::json::object(), "an empty JSON body is an empty object");
    } else {
      // With exceptions off, malformed text parses to a discarded value, which equals no real JSON
      // value, so accepting such a body fails here.
      check(json == nlohmann::json::parse(sent.body.begin(), sent.body.end(), nullptr, false), "the body as parsed");
    }
  }

  // The command the page's transport would encode comes back the same.
  HttpRequest again = sent;
  // Only the URL differs from the request just accepted. A slash in a command, as in a/b, goes out
  // as a%2Fb and must come back as part of the name.
  again.url = "ipc://localhost/" + encode_uri_component(call.command);
  auto reread = IpcSchemeReader().read(std::move(again));
  check(reread.has_value(), "the re-encoded call is read again");
  check(reread->command == call.command, "the command round-trips through encodeURIComponent");
}

void check_reply(const BridgeCall& call) {
  // A byte body is answered with itself. A JSON body is the ok value for an even callback id; for
  // an odd one the command becomes the error value, which a JSON string can hold because
  // check_call has already found it to be UTF-8.
  const auto outcome = [&]() -> BridgeReply {
    if (const auto* raw = std::get_if<RawBytes>(&call.body)) return BridgeReply::ok_raw(*raw);
    if (call.callback_id % 2 == 0) return BridgeReply::ok(std::get<nlohmann::json>(call.body));
    return BridgeReply::error(call.command);
  }();
  const bool ok = outcome.is_ok();
  const HttpResponse response = ipc_scheme_reply_response(outcome);
  // An error outcome is a 200 as well; the Shell-Response header tells the two apart.
  check(response.status == 200, "every call outcome is a 200 answer");
  check(header(response.headers, kShellResponseHeader) == (ok ? "ok" : "error"), "the outcome's kind");
  check_cors(response);
  if (const auto* raw = std::get_if<RawBytes>(&call.body)) {
    check(header(response.headers, "Content-Type") == "application/octet-stream", "bytes as octet-stream");
    check(response.body == *raw, "bytes as they are");
    return;
  }
  check(header(response.headers, "Content-Type") == "application/json", "JSON as JSON");
  // Parsed without exceptions, so that bad output ends in a check with its reason and not in an
  // uncaught throw.
  const auto read = nlohmann::json::parse(response.body.begin(), response.body.end(), nullptr, false);
  check(!read.is_discarded(), "the answer's body is JSON");
  check(ok ? read == std::get<nlohmann::json>(call.body) : read == nlohmann::json(call.command),
        "the answer's body is the value");
}

}  // namespace
}  // namespace nuvri::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace nuvri;
  using namespace nuvri::fuzz;
  FuzzedDataProvider in(data, size);
  BuiltRequest built = build(in);
  // Copied before the reader takes the request by move; the flags in built stay usable afterwards.
  const HttpRequest sent = built.request;
  auto result = IpcSchemeReader().read(std::move(built.request));

  // Comes before any look at the flags: a pre-flight is answered even without ids or key. Its
  // answer arrives on the error side despite status 200, since the value side holds only calls.
  if (sent.method == "OPTIONS") {
    check(!result.has_value(), "a pre-flight carries no call");
    check(result.error().status == 200 && result.error().body.empty(), "the pre-flight answer");
    check(header(result.error().headers, "Access-Control-Allow-Headers") == "*", "the pre-flight allows any header");
    check_cors(result.error());
    return 0;
  }
  if (sent.method != "POST") {
    check(!result.has_value(), "only POST carries a call");
    check_failure(result.error(), 405);
    check(text_of(result.error().body) == "only POST and OPTIONS are allowed", "the 405 text");
    return 0;
  }
  if (!result) {
    check_failure(result.error(), 500);
    const std::string text = text_of(result.error().body);
    // The text is pinned down only when the forecast is good; otherwise a bad id, key or missing
    // origin may be what it names.
    if (built.ids_valid && built.key_valid && built.origin_present) {
      // Only the origin's form and the body remain to be refused.
      check(text.starts_with("Origin header") || text == "unknown content type" || text.starts_with("content type ") ||
                text.starts_with("[json.exception."),
            "a refusal of a call whose ids and key are sound names the origin or the body: " + text);
    }
    return 0;
  }
  // The other half of the forecast: the reader must not accept a request that the flags rule out.
  // The checks that follow depend on it when they dereference the headers.
  check(built.ids_valid && built.key_valid && built.origin_present, "a call needs both ids, the key and an origin");
  check_call(*result, sent);
  check_reply(*result);
  return 0;
}
