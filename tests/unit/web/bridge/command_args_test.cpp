/*
 * Checks how a named argument is read out of a call's body: the value on success, otherwise an
 * error text that is compared word for word. The helpers build a body around one raw JSON value
 * and return the reason it was refused. The tables then cover mismatched types, numeric limits,
 * missing keys, byte payloads and optional keys.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "web/bridge/command_args.h"

namespace nuvri {
namespace {

using nlohmann::json;

// The value is spliced in as raw JSON text, so it must be valid JSON with its own quotes. Its
// spelling decides the parsed type: `42` becomes an integer, `42.0` a floating point number.
BridgeBody body_with(std::string_view raw_value) {
  return json::parse("{\"key\":" + std::string(raw_value) + ",\"other\":1}");
}

// A value that is accepted yields "<read>", which matches no expected reason, so a wrongly
// accepted value fails the test instead of reading an absent error.
template <typename T>
std::string reason_for(std::string_view raw_value) {
  const auto value = read_arg<T>("cmd", "key", body_with(raw_value));
  return value ? "<read>" : value.error();
}

TEST(CommandArgs, NamesEveryKindOfMismatchedValue) {
  struct Case {
    std::string_view raw_value;
    std::string_view found;
  };
  // 18446744073709551615 is 2^64 - 1, the largest integer the JSON library keeps as an integer.
  const Case cases[] = {
      {"null", "null"},
      {"true", "boolean `true`"},
      {"false", "boolean `false`"},
      {"42", "integer `42`"},
      {"-7", "integer `-7`"},
      {"18446744073709551615", "integer `18446744073709551615`"},
      {"1.5", "floating point `1.5`"},
      {"1.0", "floating point `1.0`"},
      {"-0.25", "floating point `-0.25`"},
      {"1e100", "floating point `1e100`"},
      {"1.5e-7", "floating point `1.5e-7`"},
      {"-2.5e-300", "floating point `-2.5e-300`"},
      {"1e21", "floating point `1e21`"},
      // The shorter of the plain and the exponent form, plain on a tie; a
      // whole number in plain form is written exactly.
      {"100000.0", "floating point `1e5`"},
      {"123456.0", "floating point `123456.0`"},
      {"0.001", "floating point `0.001`"},
      {"0.0001", "floating point `1e-4`"},
      {"-0.0", "floating point `-0.0`"},
      {"123456789012345680000.0", "floating point `123456789012345683968.0`"},
      {"5e-324", "floating point `5e-324`"},
      {"1.7976931348623157e308", "floating point `1.7976931348623157e308`"},
      // The fewest digits and the nearest of them: 2^132, just above which
      // the nearest 16 digits do not read back, and values whose shortest
      // form some digit generators miss.
      {"5.444517870735016e39", "floating point `5.444517870735016e39`"},
      {"-3.556169393814842e-26", "floating point `-3.556169393814842e-26`"},
      {"77734751.57149825", "floating point `77734751.57149825`"},
      {"[]", "sequence"},
      {"[\"a\"]", "sequence"},
      {"{}", "map"},
  };
  for (const auto& c : cases) {
    // No row holds a JSON string, so asking for one makes each row a type mismatch. The string
    // case follows separately with u32 as the target.
    EXPECT_EQ(reason_for<std::string>(c.raw_value),
              "invalid args `key` for command `cmd`: invalid type: " + std::string(c.found) +
                  ", expected a borrowed string");
  }
  EXPECT_EQ(reason_for<std::uint32_t>(R"("x\"y")"),
            "invalid args `key` for command `cmd`: invalid type: string \"x\\\"y\", expected u32");
}

TEST(CommandArgs, ReportsMissingKeysAndBytePayloads) {
  const std::string missing = "command cmd missing required key key";
  // A key in the wrong case and a body that is not an object both count as a missing key, with the
  // same message as an empty object.
  for (const std::string_view body : {"{}", "{\"Key\":1}", "null", "[1]", "\"key\"", "5"}) {
    EXPECT_EQ(read_arg<std::string>("cmd", "key", json::parse(body)).error(), missing) << body;
  }
  // Raw bytes have no keys to look up, so they get their own error. The optional read reports it
  // too, instead of treating the key as absent.
  const BridgeBody bytes = RawBytes{1, 2};
  const std::string bytes_error = "command cmd expected a value for key key but the IPC call used a bytes payload";
  EXPECT_EQ(read_arg<std::string>("cmd", "key", bytes).error(), bytes_error);
  EXPECT_EQ(read_optional_arg<std::string>("cmd", "key", bytes).error(), bytes_error);
}

TEST(CommandArgs, ReadsEachSupportedType) {
  EXPECT_EQ(read_arg<std::string>("c", "key", body_with("\"\"")), "");
  EXPECT_EQ(read_arg<bool>("c", "key", body_with("true")), true);
  // 4294967295 and -2147483648 are the last values that fit their types; the next test takes u32
  // one step further.
  EXPECT_EQ(read_arg<std::uint32_t>("c", "key", body_with("4294967295")), 4294967295u);
  EXPECT_EQ(read_arg<std::int32_t>("c", "key", body_with("-2147483648")), -2147483648);
  // A whole number is accepted as a double, but not the reverse: `42.0` is refused for u32 below.
  EXPECT_EQ(read_arg<double>("c", "key", body_with("3")), 3.0);
  EXPECT_EQ(read_arg<std::vector<std::uint8_t>>("c", "key", body_with("[0,255]")), (std::vector<std::uint8_t>{0, 255}));
  EXPECT_EQ(read_arg<json::object_t>("c", "key", body_with("{\"a\":1}"))->size(), 1u);
  EXPECT_EQ(read_arg<json>("c", "key", body_with("[null]")), json::parse("[null]"));
}

TEST(CommandArgs, RefusesNumbersOutsideTheTargetType) {
  struct Case {
    std::string reason;
    std::string_view expected;
  };
  // An integer that does not fit the target is an "invalid value", while another kind of JSON
  // value is an "invalid type". For `[1,"2"]` the reason names the offending element, not the
  // list.
  const Case cases[] = {
      {reason_for<std::uint32_t>("-1"), "invalid value: integer `-1`, expected u32"},
      {reason_for<std::uint32_t>("4294967296"), "invalid value: integer `4294967296`, expected u32"},
      {reason_for<std::int32_t>("2147483648"), "invalid value: integer `2147483648`, expected i32"},
      {reason_for<std::uint8_t>("256"), "invalid value: integer `256`, expected u8"},
      {reason_for<std::uint32_t>("42.0"), "invalid type: floating point `42.0`, expected u32"},
      {reason_for<double>("\"1\""), "invalid type: string \"1\", expected f64"},
      {reason_for<bool>("1"), "invalid type: integer `1`, expected a boolean"},
      {reason_for<std::vector<std::uint32_t>>("{}"), "invalid type: map, expected a sequence"},
      {reason_for<std::vector<std::uint32_t>>("[1,\"2\"]"), "invalid type: string \"2\", expected u32"},
      {reason_for<json::object_t>("[]"), "invalid type: sequence, expected a map"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.reason, "invalid args `key` for command `cmd`: " + std::string(c.expected));
}

TEST(CommandArgs, OptionalKeysReadAbsentAndNullAsNothing) {
  struct Case {
    BridgeBody body;
    std::optional<std::string> value;
  };
  const Case cases[] = {
      {json::object(), std::nullopt},
      {json(nullptr), std::nullopt},
      {body_with("null"), std::nullopt},
      {body_with("\"v\""), "v"},
  };
  for (const auto& c : cases) {
    const auto read = read_optional_arg<std::string>("c", "key", c.body);
    // The outer result says whether the read succeeded, the inner optional whether there was a
    // value. The assertion must come first, because the next line dereferences the outer one.
    ASSERT_TRUE(read.has_value()) << read.error();
    EXPECT_EQ(*read, c.value);
  }
  // Optional covers only absent and null: a value of the wrong type is still an error.
  EXPECT_EQ(read_optional_arg<std::uint32_t>("cmd", "key", body_with("true")).error(),
            "invalid args `key` for command `cmd`: invalid type: boolean `true`, expected u32");
}

}  // namespace
}  // namespace nuvri
