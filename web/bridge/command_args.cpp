#include "web/bridge/command_args.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace nuvri {
namespace {

// A double as the shortest decimal that reads back as it:
// digits[0].digits[1...] times ten to the exponent.
struct Decimal {
  bool negative = false;
  std::string digits;
  int exponent = 0;
};

// The decimal that printf writes with "%.*e": every digit it gives, so
// that a neighbour can be tried. Its decimal point is the C locale's, which
// the toolkit may have set to the user's: whatever stands between the
// digits is skipped.
Decimal read_scientific(const std::string& text) {
  Decimal decimal;
  decimal.negative = text.starts_with('-');
  std::size_t at = decimal.negative ? 1 : 0;
  for (; at < text.size() && text[at] != 'e'; ++at) {
    if (text[at] >= '0' && text[at] <= '9') decimal.digits += text[at];
  }
  const char* first = text.data() + at + 1;
  if (first < text.data() + text.size() && *first == '+') ++first;
  std::from_chars(first, text.data() + text.size(), decimal.exponent);
  return decimal;
}

// Written as whole digits and an exponent, with no decimal point, so that
// strtod reads it the same in every locale.
bool reads_back(const Decimal& decimal, double number) {
  std::string text = decimal.negative ? "-" : "";
  text += decimal.digits + "e" + std::to_string(decimal.exponent - static_cast<int>(decimal.digits.size()) + 1);
  return std::strtod(text.c_str(), nullptr) == number;
}

// The same number of digits, one unit in the last place further from zero.
Decimal next_up(Decimal decimal) {
  auto digit = decimal.digits.rbegin();
  for (; digit != decimal.digits.rend() && *digit == '9'; ++digit) *digit = '0';
  if (digit != decimal.digits.rend()) {
    ++*digit;
  } else {
    decimal.digits.insert(decimal.digits.begin(), '1');
    decimal.digits.pop_back();
    ++decimal.exponent;
  }
  return decimal;
}

// The fewest significant digits that read back as the number and, among
// those, the nearest, as the C++ library's to_chars of a double finds them
// (which needs macOS 13.3). printf's correctly rounded digits are the
// nearest; just above a power of two the nearest may fall outside the
// narrower half of the interval that reads back, where the next decimal up
// still reads back.
Decimal shortest_decimal(double number) {
  std::array<char, 40> buffer{};
  Decimal decimal;
  for (int precision = 0; precision <= 16; ++precision) {
    const int written = std::snprintf(buffer.data(), buffer.size(), "%.*e", precision, number);
    decimal = read_scientific(std::string(buffer.data(), static_cast<std::size_t>(written)));
    if (reads_back(decimal, number)) break;
    if (const Decimal up = next_up(decimal); reads_back(up, number)) {
      decimal = up;
      break;
    }
  }
  if (decimal.digits.find_first_not_of('0') == std::string::npos) {
    decimal.digits = "0";
    decimal.exponent = 0;
    return decimal;
  }
  decimal.digits.erase(decimal.digits.find_last_not_of('0') + 1);
  return decimal;
}

// Shortest text that reads back as the same double, laid out as to_chars
// does (plain or with an exponent, whichever is shorter, plain on a tie),
// with the exponent written plainly ("1e100", "1.5e-7") and a ".0" on whole
// numbers so that a float never reads like an integer.
std::string float_text(double number) {
  if (std::isnan(number)) return "nan";
  if (std::isinf(number)) return number < 0 ? "-inf" : "inf";
  const Decimal decimal = shortest_decimal(number);
  const auto count = static_cast<int>(decimal.digits.size());
  const int magnitude = decimal.exponent < 0 ? -decimal.exponent : decimal.exponent;
  const int exponent_width = magnitude >= 100 ? 3 : 2;
  const int scientific_width = (count > 1 ? count + 1 : 1) + 2 + exponent_width;
  const int plain_width = decimal.exponent >= count - 1 ? decimal.exponent + 1
                          : decimal.exponent >= 0       ? count + 1
                                                        : count + 1 - decimal.exponent;
  std::string text = decimal.negative ? "-" : "";
  if (plain_width <= scientific_width) {
    if (decimal.exponent >= count - 1) {
      // A whole number: to_chars writes its exact value, whatever the
      // shortest digits are.
      std::array<char, 400> whole{};
      const int written = std::snprintf(whole.data(), whole.size(), "%.0f", std::fabs(number));
      text.append(whole.data(), static_cast<std::size_t>(written));
      text += ".0";
    } else if (decimal.exponent >= 0) {
      const auto point = static_cast<std::size_t>(decimal.exponent) + 1;
      text += decimal.digits.substr(0, point) + "." + decimal.digits.substr(point);
    } else {
      text += "0." + std::string(static_cast<std::size_t>(-decimal.exponent - 1), '0') + decimal.digits;
    }
  } else {
    text += decimal.digits.substr(0, 1);
    if (count > 1) text += "." + decimal.digits.substr(1);
    text += "e" + std::to_string(decimal.exponent);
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
