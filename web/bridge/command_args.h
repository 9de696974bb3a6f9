#pragma once
// Reading a command's keyed arguments out of a call body. Every command goes
// through read_arg so that the texts a page sees for missing, mistyped and
// byte-payload arguments are the same everywhere.
#include <concepts>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "web/bridge/bridge_call.h"

namespace nuvri {

// "null", "boolean `true`", "integer `-3`", "floating point `1.5`",
// "string \"x\"", "sequence", "map": the value as a mismatch names it.
std::string describe_json_value(const nlohmann::json& value);
// "invalid type: <description>, expected <expected>"
std::string invalid_type_reason(const nlohmann::json& value, std::string_view expected);

std::string missing_key_error(std::string_view command, std::string_view key);
std::string bytes_payload_error(std::string_view command, std::string_view key);
std::string invalid_args_error(std::string_view command, std::string_view key, std::string_view reason);

// How one C++ argument type is read from JSON: `expected` is what a mismatch
// says was wanted, from_json gives the value or the reason it does not fit.
template <typename T>
struct ArgType;

template <>
struct ArgType<std::string> {
  static constexpr std::string_view expected = "a borrowed string";
  static std::expected<std::string, std::string> from_json(const nlohmann::json& value) {
    if (!value.is_string()) return std::unexpected(invalid_type_reason(value, expected));
    return value.get<std::string>();
  }
};

template <>
struct ArgType<bool> {
  static constexpr std::string_view expected = "a boolean";
  static std::expected<bool, std::string> from_json(const nlohmann::json& value) {
    if (!value.is_boolean()) return std::unexpected(invalid_type_reason(value, expected));
    return value.get<bool>();
  }
};

template <>
struct ArgType<double> {
  static constexpr std::string_view expected = "f64";
  static std::expected<double, std::string> from_json(const nlohmann::json& value) {
    if (!value.is_number()) return std::unexpected(invalid_type_reason(value, expected));
    return value.get<double>();
  }
};

namespace detail {

template <typename T>
constexpr std::string_view integer_name() {
  constexpr bool kIsSigned = std::is_signed_v<T>;
  switch (sizeof(T)) {
    case 1: return kIsSigned ? "i8" : "u8";
    case 2: return kIsSigned ? "i16" : "u16";
    case 4: return kIsSigned ? "i32" : "u32";
    default: return kIsSigned ? "i64" : "u64";
  }
}

// "invalid value: integer `300`, expected u8": a whole number outside the range.
std::string integer_out_of_range_reason(const nlohmann::json& value, std::string_view expected);

}  // namespace detail

template <typename T>
  requires(std::integral<T> && !std::same_as<T, bool> && !std::same_as<T, char>)
struct ArgType<T> {
  static constexpr std::string_view expected = detail::integer_name<T>();
  static std::expected<T, std::string> from_json(const nlohmann::json& value) {
    if (value.is_number_unsigned()) {
      const auto number = value.get<std::uint64_t>();
      if (std::in_range<T>(number)) return static_cast<T>(number);
    } else if (value.is_number_integer()) {
      const auto number = value.get<std::int64_t>();
      if (std::in_range<T>(number)) return static_cast<T>(number);
    } else {
      return std::unexpected(invalid_type_reason(value, expected));
    }
    return std::unexpected(detail::integer_out_of_range_reason(value, expected));
  }
};

// Any JSON value; for commands that take their argument apart themselves.
template <>
struct ArgType<nlohmann::json> {
  static constexpr std::string_view expected = "any valid JSON value";
  static std::expected<nlohmann::json, std::string> from_json(const nlohmann::json& value) { return value; }
};

template <>
struct ArgType<nlohmann::json::object_t> {
  static constexpr std::string_view expected = "a map";
  static std::expected<nlohmann::json::object_t, std::string> from_json(const nlohmann::json& value) {
    if (!value.is_object()) return std::unexpected(invalid_type_reason(value, expected));
    return value.get<nlohmann::json::object_t>();
  }
};

template <typename T>
struct ArgType<std::vector<T>> {
  static constexpr std::string_view expected = "a sequence";
  static std::expected<std::vector<T>, std::string> from_json(const nlohmann::json& value) {
    if (!value.is_array()) return std::unexpected(invalid_type_reason(value, expected));
    std::vector<T> items;
    items.reserve(value.size());
    for (const auto& element : value) {
      auto item = ArgType<T>::from_json(element);
      if (!item) return std::unexpected(std::move(item.error()));
      items.push_back(std::move(*item));
    }
    return items;
  }
};

// Absent key and null both read as nullopt.
template <typename T>
struct ArgType<std::optional<T>> {
  static constexpr std::string_view expected = ArgType<T>::expected;
  static std::expected<std::optional<T>, std::string> from_json(const nlohmann::json& value) {
    if (value.is_null()) return std::optional<T>{};
    auto inner = ArgType<T>::from_json(value);
    if (!inner) return std::unexpected(std::move(inner.error()));
    return std::optional<T>{std::move(*inner)};
  }
};

namespace detail {

template <typename T>
inline constexpr bool is_optional_v = false;
template <typename T>
inline constexpr bool is_optional_v<std::optional<T>> = true;

// The value under `key` when the body is a JSON object that has it.
const nlohmann::json* find_key(const nlohmann::json& body, std::string_view key);

}  // namespace detail

// Reads argument `key` of `command` as a T. A std::optional<T> target turns an
// absent key (or a body that is not an object) into nullopt; a byte payload is
// an error either way, since the command expected keyed arguments.
template <typename T>
std::expected<T, std::string> read_arg(std::string_view command, std::string_view key, const BridgeBody& body) {
  const auto* json = std::get_if<nlohmann::json>(&body);
  if (json == nullptr) return std::unexpected(bytes_payload_error(command, key));
  const nlohmann::json* value = detail::find_key(*json, key);
  if (value == nullptr) {
    if constexpr (detail::is_optional_v<T>) {
      return T{};
    } else {
      return std::unexpected(missing_key_error(command, key));
    }
  }
  auto converted = ArgType<T>::from_json(*value);
  if (!converted) return std::unexpected(invalid_args_error(command, key, converted.error()));
  return std::move(*converted);
}

template <typename T>
std::expected<std::optional<T>, std::string> read_optional_arg(std::string_view command, std::string_view key,
                                                              const BridgeBody& body) {
  return read_arg<std::optional<T>>(command, key, body);
}

}  // namespace nuvri
