/*
 * Builds the error texts that read_arg returns for a command argument. A mismatch is described in
 * two layers: the ArgType conversion produces a reason naming the value and the wanted type, and
 * invalid_args_error wraps it with key and command. Missing keys and byte payloads have texts of
 * their own, as no value was read.
 */
#include "web/bridge/command_args.h"

#include <array>
#include <charconv>
#include <cmath>

namespace nuvri {
namespace {

// Shortest text that reads back as the same double, with the exponent
// written plainly ("1e100", "1.5e-7") and a ".0" on whole numbers so that a
// float never reads like an integer.
std::string float_text(double number) {
  // The shortest form of a double takes at most 24 characters, so the conversion always fits.
  std::array<char, 64> buffer{};
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), number);
  std::string text(buffer.data(), result.ptr);
  if (const auto exponent = text.find('e'); exponent != std::string::npos) {
    // Drops a plus sign and leading zeros but keeps the last digit: "1e+100" becomes "1e100" and
    // "1.5e-07" becomes "1.5e-7".
    std::size_t digits = exponent + 1;
    if (digits < text.size() && (text[digits] == '+' || text[digits] == '-')) {
      if (text[digits] == '+') text.erase(digits, 1);
      else ++digits;
    }
    while (digits + 1 < text.size() && text[digits] == '0') text.erase(digits, 1);
  } else if (std::isfinite(number) && text.find_first_not_of("-0123456789") == std::string::npos) {
    text += ".0";
  }
  return text;
}

}  // namespace

std::string describe_json_value(const nlohmann::json& value) {
  using Type = nlohmann::json::value_t;
  switch (value.type()) {
    case Type::null:
    case Type::discarded:
      return "null";
    case Type::boolean:
      return value.get<bool>() ? "boolean `true`" : "boolean `false`";
    case Type::number_integer:
      return "integer `" + std::to_string(value.get<std::int64_t>()) + "`";
    // Kept apart from the signed case so that values above the int64 maximum are not printed as
    // negative.
    case Type::number_unsigned:
      return "integer `" + std::to_string(value.get<std::uint64_t>()) + "`";
    case Type::number_float:
      return "floating point `" + float_text(value.get<double>()) + "`";
    case Type::string:
      // Serialising supplies the quotes and escapes, and dump_json does not throw on invalid
      // UTF-8.
      return "string " + dump_json(value);
    case Type::array:
      return "sequence";
    case Type::object:
      return "map";
    case Type::binary:
      return "byte array";
  }
  return "null";
}

std::string invalid_type_reason(const nlohmann::json& value, std::string_view expected) {
  std::string reason = "invalid type: " + describe_json_value(value) + ", expected ";
  reason += expected;
  return reason;
}

namespace detail {

std::string integer_out_of_range_reason(const nlohmann::json& value, std::string_view expected) {
  std::string reason = "invalid value: " + describe_json_value(value) + ", expected ";
  reason += expected;
  return reason;
}

// The pointer refers into body and is valid only while body lives unchanged. A key holding null
// gives a pointer to that null, not nullptr, so read_arg reports a type mismatch for a required
// string, not a missing key.
const nlohmann::json* find_key(const nlohmann::json& body, std::string_view key) {
  if (!body.is_object()) return nullptr;
  const auto it = body.find(key);
  return it == body.end() ? nullptr : &*it;
}

}  // namespace detail

std::string missing_key_error(std::string_view command, std::string_view key) {
  std::string text = "command ";
  text.append(command).append(" missing required key ").append(key);
  return text;
}

std::string bytes_payload_error(std::string_view command, std::string_view key) {
  std::string text = "command ";
  text.append(command).append(" expected a value for key ").append(key);
  text.append(" but the IPC call used a bytes payload");
  return text;
}

// Reading 300 as a u8 under key "n" of command "c" gives: invalid args `n` for command `c`:
// invalid value: integer `300`, expected u8.
std::string invalid_args_error(std::string_view command, std::string_view key, std::string_view reason) {
  std::string text = "invalid args `";
  text.append(key).append("` for command `").append(command).append("`: ").append(reason);
  return text;
}

}  // namespace nuvri
