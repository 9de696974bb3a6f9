// The message-posting transport: any text a page posts to the "ipc" message
// handler, from a page at any URL. A refused text must still give a
// well-formed console.error script; an accepted one must read back the same
// after it is written out again, and every reply to it must be a script
// that hands the page exactly the value the shell answered.
#include <fuzzer/FuzzedDataProvider.h>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "tests/support/reply_script.h"
#include "web/bridge/ipc_message_endpoint.h"

namespace nuvri::fuzz {
namespace {

constexpr std::array<std::string_view, 5> kPageUrls{"https://app.quillmark.example/login", "shell://localhost/",
                                                    "http://127.0.0.1:8080/a?b#c", "about:blank", "not a url"};
constexpr std::string_view kRunCallback = "window.__SHELL_INTERNALS__.runCallback(";
constexpr std::size_t kInlineJsonLimit = 10240;

bool has_raw_line_separator(std::string_view script) {
  return script.find("\xE2\x80\xA8") != std::string_view::npos || script.find("\xE2\x80\xA9") != std::string_view::npos;
}

// The JSON value a reply script hands to runCallback, read back as the page
// would: either a JSON literal in the script or JSON.parse of a string.
// The JSON text's length and first character decide the form.
nlohmann::json value_in_script(std::string_view script, std::uint32_t expected_id, const nlohmann::json& sent) {
  const std::string json_text = dump_json(sent);
  const bool literal_form =
      json_text.size() > kInlineJsonLimit && (json_text.front() == '[' || json_text.front() == '{');
  check(script.starts_with(kRunCallback) && script.ends_with(')'), "a runCallback call");
  std::string_view rest = script.substr(kRunCallback.size(), script.size() - kRunCallback.size() - 1);
  const std::string id = std::to_string(expected_id) + ", ";
  check(rest.starts_with(id), "the callback id the outcome calls for");
  rest.remove_prefix(id.size());

  constexpr std::string_view kParseOpen = "JSON.parse(";
  check(rest.starts_with(kParseOpen) == literal_form, "JSON.parse exactly for long arrays and objects");
  if (literal_form) {
    rest.remove_prefix(kParseOpen.size());
    check(rest.ends_with(')'), "JSON.parse closes");
    rest.remove_suffix(1);
    const auto text = read_single_quoted_literal(rest);
    check(text.has_value(), "JSON.parse gets one well-formed string literal");
    check(*text == json_text, "the literal is the JSON text");
    const auto value = nlohmann::json::parse(*text, nullptr, false);
    check(!value.is_discarded(), "the literal holds JSON");
    return value;
  }
  // JSON is a script expression once the two line separators are escaped,
  // which they must be: older engines end a script line at them.
  check(!has_raw_line_separator(rest), "no raw line separator in a script");
  const auto value = nlohmann::json::parse(rest, nullptr, false);
  check(!value.is_discarded(), "the inline value is JSON");
  return value;
}

void check_console_error(const IpcMessageError& error) {
  check(!error.message.empty(), "a refusal says why");
  constexpr std::string_view kOpen = "console.error(";
  check(error.script.starts_with(kOpen) && error.script.ends_with(')'), "a console.error call");
  const std::string_view argument(error.script.data() + kOpen.size(), error.script.size() - kOpen.size() - 1);
  check(!has_raw_line_separator(argument), "no raw line separator in a script");
  const auto value = nlohmann::json::parse(argument, nullptr, false);
  check(value.is_string(), "console.error gets one string");
  check(value.get<std::string>() == error.message || !is_utf8(error.message), "the string is the message");
}

// The transport writes the invoke key first; whatever follows it, a refusal
// (which goes back into the page) never quotes it. Texts that spell the key
// themselves are left out: a refusal may quote a field's own value.
void check_key_stays_unquoted(std::string_view text, std::string_view page_url) {
  constexpr std::string_view kKey = "b1c7e0f4a9d2385e6f0c1d7a4b9e2f38";
  if (text.find(kKey) != std::string_view::npos) return;
  const std::string posted = std::string(R"({"__SHELL_INVOKE_KEY__":")") + std::string(kKey) + "\"," + std::string(text);
  const auto call = read_ipc_message(posted, PageDocument{1, std::string(page_url)});
  if (!call) check(call.error().script.find(kKey) == std::string::npos, "a refusal never quotes the key");
}

void check_round_trip(const BridgeCall& call, const nlohmann::json& payload, std::string_view page_url) {
  nlohmann::json headers = nlohmann::json::array();
  for (const HttpHeader& header : call.headers) headers.push_back({header.name, header.value});
  const nlohmann::json message = {{"cmd", call.command},         {"callback", call.callback_id},
                                  {"error", call.error_id},      {"payload", payload},
                                  {"options", {{"headers", headers}}}, {"__SHELL_INVOKE_KEY__", call.invoke_key}};
  auto again = read_ipc_message(dump_json(message), PageDocument{1, std::string(page_url)});
  check(again.has_value(), "a call written out again is read again");
  check(again->command == call.command && again->callback_id == call.callback_id && again->error_id == call.error_id &&
            again->invoke_key == call.invoke_key,
        "the call's fields round-trip");
  check(std::get<nlohmann::json>(again->body) == payload, "the payload round-trips");
  check(again->headers.size() == call.headers.size(), "the headers round-trip");
  check(again->origin.text() == call.origin.text(), "the origin is the page's URL");
}

void check_replies(const BridgeCall& call, const nlohmann::json& payload, FuzzedDataProvider& in) {
  const auto ok = BridgeReply::ok(payload);
  check(value_in_script(testing::ipc_message_reply_script(call.callback_id, call.error_id, ok), call.callback_id, payload) ==
            payload,
        "an ok reply hands over the value");
  const auto error = BridgeReply::error(payload);
  check(value_in_script(testing::ipc_message_reply_script(call.callback_id, call.error_id, error), call.error_id, payload) ==
            payload,
        "an error reply hands over the error value");
  // Raw bytes; when the first is odd, repeated until the array's text is
  // long enough for the JSON.parse form.
  RawBytes bytes = in.ConsumeRemainingBytes<std::uint8_t>();
  if (!bytes.empty() && bytes.front() % 2 == 1) {
    const RawBytes once = bytes;
    while (bytes.size() < 3000) bytes.insert(bytes.end(), once.begin(), once.end());
  }
  const nlohmann::json as_array(bytes);
  const auto raw = value_in_script(
      testing::ipc_message_reply_script(call.callback_id, call.error_id, BridgeReply::ok_raw(bytes)), call.callback_id, as_array);
  check(raw == as_array, "raw bytes arrive as an array of their values");
}

}  // namespace
}  // namespace nuvri::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace nuvri;
  using namespace nuvri::fuzz;
  FuzzedDataProvider in(data, size);
  const std::string page_url(in.PickValueInArray(kPageUrls));
  // The text runs to the first NUL; what follows pads raw replies.
  const std::string text = in.ConsumeRandomLengthString(size);

  check_key_stays_unquoted(text, page_url);
  auto call = read_ipc_message(text, PageDocument{1, page_url});
  if (!call) {
    check_console_error(call.error());
    return 0;
  }
  const auto* payload = std::get_if<nlohmann::json>(&call->body);
  check(payload != nullptr, "a posted call carries JSON");
  const nlohmann::json original = nlohmann::json::parse(text);
  check(original.value("cmd", std::string()) == call->command, "the command as posted");
  check(*payload == original.value("payload", nlohmann::json()), "the payload as posted");
  check_round_trip(*call, *payload, page_url);
  check_replies(*call, *payload, in);
  return 0;
}
