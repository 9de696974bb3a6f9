#include "web/bridge/ipc_message_endpoint.h"

#include <array>
#include <charconv>
#include <cstring>
#include <utility>

#include "web/bridge/command_args.h"
#include "web/bridge/ipc_scheme_endpoint.h"

namespace nuvri {
namespace {

// JSON text above this size that is an array or object goes through
// JSON.parse of a string literal, which engines read far faster than the
// same value as a script literal.
constexpr std::size_t kInlineJsonLimit = 10240;

constexpr std::string_view kRunCallbackPrefix = "window.__SHELL_INTERNALS__.runCallback(";

// Where the JSON reader's message starts quoting the input it stopped in.
constexpr std::string_view kQuotedInputMarker = "; last read: ";

std::string field_reason(std::string reason, std::string_view field) {
  reason.append(" at field `").append(field).append("`");
  return reason;
}

template <typename T>
std::expected<T, std::string> required_field(const nlohmann::json& message, std::string_view field) {
  const auto it = message.find(field);
  if (it == message.end()) return std::unexpected("missing field `" + std::string(field) + "`");
  auto value = ArgType<T>::from_json(*it);
  if (!value) return std::unexpected(field_reason(std::move(value.error()), field));
  return std::move(*value);
}

// A header value as the page's Headers constructor would have turned it
// into text; containers have no such form.
std::optional<std::string> header_value_text(const nlohmann::json& value) {
  if (value.is_string()) return value.get<std::string>();
  if (value.is_number() || value.is_boolean() || value.is_null()) return dump_json(value);
  return std::nullopt;
}

std::expected<void, std::string> add_header(HttpHeaders& headers, std::string_view name, const nlohmann::json& value) {
  if (!is_header_name(name)) {
    return std::unexpected("invalid header name " + dump_json(name) + " at field `options.headers`");
  }
  auto text = header_value_text(value);
  if (!text || !is_header_text(*text)) {
    return std::unexpected("invalid value for header " + std::string(name) + " at field `options.headers`");
  }
  headers.push_back({std::string(name), std::move(*text)});
  return {};
}

// options.headers in either form a page's Headers constructor takes: an
// object of name to value, or a list of [name, value] pairs.
std::expected<HttpHeaders, std::string> read_headers(const nlohmann::json& message) {
  HttpHeaders headers;
  const auto options = message.find("options");
  if (options == message.end() || options->is_null()) return headers;
  if (!options->is_object()) return std::unexpected(field_reason(invalid_type_reason(*options, "a map"), "options"));
  const auto list = options->find("headers");
  if (list == options->end() || list->is_null()) return headers;
  if (list->is_object()) {
    for (const auto& [name, value] : list->items()) {
      if (auto added = add_header(headers, name, value); !added) return std::unexpected(added.error());
    }
    return headers;
  }
  if (list->is_array()) {
    for (const auto& pair : *list) {
      if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string()) {
        return std::unexpected(field_reason(invalid_type_reason(pair, "a [name, value] pair"), "options.headers"));
      }
      if (auto added = add_header(headers, pair[0].get_ref<const std::string&>(), pair[1]); !added) {
        return std::unexpected(added.error());
      }
    }
    return headers;
  }
  return std::unexpected(field_reason(invalid_type_reason(*list, "a map or a sequence"), "options.headers"));
}

// The reader's message and position without the text it quotes: that goes
// back into the page, and a posted text carries the invoke key ahead of
// whatever made it unreadable.
std::string parse_failure_text(const nlohmann::json::exception& error) {
  std::string_view text = error.what();
  if (const auto quoted = text.find(kQuotedInputMarker); quoted != std::string_view::npos) {
    text = text.substr(0, quoted);
  }
  return std::string(text);
}

std::expected<BridgeCall, std::string> read_call(std::string_view text, const PageDocument& sender, Url origin) {
  nlohmann::json message;
  try {
    message = nlohmann::json::parse(text);
  } catch (const nlohmann::json::exception& error) {
    return std::unexpected(parse_failure_text(error));
  }
  if (!message.is_object()) return std::unexpected(invalid_type_reason(message, "an ipc message object"));

  auto command = required_field<std::string>(message, "cmd");
  if (!command) return std::unexpected(std::move(command.error()));
  const auto callback_id = required_field<std::uint32_t>(message, "callback");
  if (!callback_id) return std::unexpected(callback_id.error());
  const auto error_id = required_field<std::uint32_t>(message, "error");
  if (!error_id) return std::unexpected(error_id.error());
  auto headers = read_headers(message);
  if (!headers) return std::unexpected(std::move(headers.error()));
  auto invoke_key = required_field<std::string>(message, kInvokeKeyMessageField);
  if (!invoke_key) return std::unexpected(std::move(invoke_key.error()));

  nlohmann::json payload;
  if (const auto it = message.find("payload"); it != message.end()) payload = std::move(*it);

  return BridgeCall{
      .command = std::move(*command),
      .callback_id = *callback_id,
      .error_id = *error_id,
      .origin = std::move(origin),
      .document = sender,
      .body = std::move(payload),
      .headers = std::move(*headers),
      .invoke_key = std::move(*invoke_key),
  };
}

bool is_line_separator_at(std::string_view text, std::size_t at) {
  // U+2028 and U+2029 are E2 80 A8 and E2 80 A9 in UTF-8.
  return at + 2 < text.size() && text[at] == '\xE2' && text[at + 1] == '\x80' &&
         (text[at + 2] == '\xA8' || text[at + 2] == '\xA9');
}

// Appends JSON text as a script expression. In valid JSON the two line
// separators can only stand inside strings, where \u2028 / \u2029 mean the
// same; older engines reject them raw in a script.
void append_json_expression(std::string& out, std::string_view json) {
  std::size_t run = 0;
  for (std::size_t i = 0; i < json.size(); ++i) {
    if (is_line_separator_at(json, i)) {
      out.append(json.substr(run, i - run));
      out.append(json[i + 2] == '\xA8' ? "\\u2028" : "\\u2029");
      i += 2;
      run = i + 1;
    }
  }
  out.append(json.substr(run));
}

// What a byte of JSON text becomes inside a single-quoted script literal:
// nothing (kept as it is), or the escape to write instead. JSON.parse gets
// back exactly the original text: backslash and quote are escaped, and the
// characters a literal cannot hold raw (line breaks, which valid JSON has
// only as whitespace, and the line separators) are written as escapes.
std::string_view literal_escape(std::string_view json, std::size_t at) {
  switch (json[at]) {
    case '\\': return "\\\\";
    case '\'': return "\\'";
    case '\n': return "\\n";
    case '\r': return "\\r";
    case '\xE2':
      if (is_line_separator_at(json, at)) return json[at + 2] == '\xA8' ? "\\u2028" : "\\u2029";
      return {};
    default: return {};
  }
}

// Sizes the output once from a counting pass, then fills it: a payload made
// mostly of quotes costs no more than one with none.
void append_json_literal(std::string& out, std::string_view json) {
  std::size_t size = 0;
  for (std::size_t i = 0; i < json.size(); ++i) {
    const auto escape = literal_escape(json, i);
    size += escape.empty() ? 1 : escape.size();
    if (escape.size() == 6) i += 2;  // a line separator takes three bytes
  }
  const std::size_t start = out.size();
  out.resize(start + size);
  char* cursor = out.data() + start;
  std::size_t run = 0;  // start of the bytes not yet copied
  for (std::size_t i = 0; i < json.size(); ++i) {
    const auto escape = literal_escape(json, i);
    if (escape.empty()) continue;
    std::memcpy(cursor, json.data() + run, i - run);
    cursor += i - run;
    std::memcpy(cursor, escape.data(), escape.size());
    cursor += escape.size();
    if (escape.size() == 6) i += 2;
    run = i + 1;
  }
  std::memcpy(cursor, json.data() + run, json.size() - run);
}

bool takes_literal_form(std::size_t json_size, char first) {
  return json_size > kInlineJsonLimit && (first == '[' || first == '{');
}

void append_u32(std::string& out, std::uint32_t value) {
  std::array<char, 10> digits{};
  const auto result = std::to_chars(digits.data(), digits.data() + digits.size(), value);
  out.append(digits.data(), result.ptr);
}

// Each byte value's decimal text, so the array is written by copying short
// strings instead of dividing per byte.
struct ByteText {
  std::array<char, 3> digits;
  std::uint8_t size;
};

constexpr std::array<ByteText, 256> make_byte_texts() {
  std::array<ByteText, 256> texts{};
  for (std::size_t value = 0; value < texts.size(); ++value) {
    auto& text = texts[value];
    if (value >= 100) text.digits[text.size++] = static_cast<char>('0' + value / 100);
    if (value >= 10) text.digits[text.size++] = static_cast<char>('0' + value / 10 % 10);
    text.digits[text.size++] = static_cast<char>('0' + value % 10);
  }
  return texts;
}

constexpr std::array<ByteText, 256> kByteTexts = make_byte_texts();

// Raw bytes as a JSON array of their values, sized once and filled, with
// no intermediate copy of what can be several times the payload size.
std::string byte_array_json(const RawBytes& bytes) {
  std::size_t json_size = 2 + (bytes.empty() ? 0 : bytes.size() - 1);
  for (const auto byte : bytes) json_size += kByteTexts[byte].size;
  std::string out(json_size, '\0');
  char* cursor = out.data();
  *cursor++ = '[';
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (i != 0) *cursor++ = ',';
    const auto& text = kByteTexts[bytes[i]];
    std::memcpy(cursor, text.digits.data(), text.size);
    cursor += text.size;
  }
  *cursor = ']';
  return out;
}

void append_json_value(std::string& out, std::string_view json) {
  if (json.empty()) {
    // Not JSON at all; "null" keeps the script well-formed.
    out.append("null");
  } else if (takes_literal_form(json.size(), json.front())) {
    out.append("JSON.parse('");
    append_json_literal(out, json);
    out.append("')");
  } else {
    out.reserve(out.size() + json.size() + 8);
    append_json_expression(out, json);
  }
}

}  // namespace

std::string console_error_script(std::string_view message) {
  std::string script = "console.error(";
  append_json_expression(script, dump_json(message));
  script.push_back(')');
  return script;
}

Url sender_url(const PageDocument& sender) {
  if (!sender.url.empty()) {
    if (auto url = Url::parse(sender.url)) return std::move(*url);
  }
  static const Url unknown = *Url::parse(kUnknownSenderUrl);
  return unknown;
}

namespace {

std::expected<BridgeCall, IpcMessageError> read_message(std::string_view text, const PageDocument& sender,
                                                        Url origin) {
  auto call = read_call(text, sender, std::move(origin));
  if (!call) {
    std::string script = console_error_script(call.error());
    return std::unexpected(IpcMessageError{std::move(call.error()), std::move(script)});
  }
  return std::move(*call);
}

}  // namespace

std::expected<BridgeCall, IpcMessageError> read_ipc_message(std::string_view text, const PageDocument& sender) {
  return read_message(text, sender, sender_url(sender));
}

std::expected<BridgeCall, IpcMessageError> IpcMessageReader::read(std::string_view text, const PageDocument& sender) {
  if (!sender_url_ || sender.url != sender_text_) {
    sender_url_ = sender_url(sender);
    sender_text_ = sender.url;
  }
  return read_message(text, sender, *sender_url_);
}

std::string ipc_message_reply_json(const BridgeReply& reply) {
  if (const auto* json = std::get_if<BridgeReply::OkJson>(&reply.outcome())) return json->text;
  if (const auto* raw = std::get_if<BridgeReply::OkRaw>(&reply.outcome())) return byte_array_json(raw->bytes);
  return dump_json(std::get<BridgeReply::Error>(reply.outcome()).value);
}

std::string run_callback_script(std::uint32_t callback_id, std::string_view value_json) {
  std::string script;
  script.reserve(kRunCallbackPrefix.size() + 16);
  script.append(kRunCallbackPrefix);
  append_u32(script, callback_id);
  script.append(", ");
  append_json_value(script, value_json);
  script.push_back(')');
  return script;
}

}  // namespace nuvri
