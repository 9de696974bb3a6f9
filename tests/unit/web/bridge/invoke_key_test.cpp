/*
 * Checks the invoke key: how bytes become Z85 text, that two generated keys differ, and that only
 * identical text matches.
 */
#include <gtest/gtest.h>

#include <array>
#include <string_view>

#include "web/bridge/invoke_key.h"

namespace nuvri {
namespace {

constexpr std::string_view kZ85Alphabet =
    "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ.-:+=^!/*?&<>()[]{}@%$#";

TEST(InvokeKeyZ85, EncodesTheReferenceVector) {
  const std::array<std::uint8_t, 8> bytes{0x86, 0x4F, 0xD2, 0x6F, 0xB5, 0x59, 0xF7, 0x5B};
  EXPECT_EQ(z85_encode(bytes), "HelloWorld");
}

TEST(InvokeKeyZ85, EdgeValuesAndLengths) {
  const std::array<std::uint8_t, 4> zeros{};
  // As one number this is 4294967295, whose base-85 digits are 82, 23, 54, 12 and 0; looked up in
  // the alphabet they give %nSc0.
  const std::array<std::uint8_t, 4> ones{0xFF, 0xFF, 0xFF, 0xFF};
  EXPECT_EQ(z85_encode(zeros), "00000");
  EXPECT_EQ(z85_encode(ones), "%nSc0");
  EXPECT_EQ(z85_encode({}), "");
  // Z85 turns 4 bytes into 5 characters, so a length of 5 has no encoding, while no bytes at all
  // give an empty text.
  const std::array<std::uint8_t, 5> odd{};
  EXPECT_FALSE(z85_encode(odd).has_value());
}

TEST(InvokeKey, IsTwentyZ85CharactersAndFreshEachTime) {
  const auto first = generate_invoke_key();
  const auto second = generate_invoke_key();
  ASSERT_TRUE(first.has_value()) << first.error();
  ASSERT_TRUE(second.has_value()) << second.error();
  // Twenty characters stand for 16 bytes, at 5 characters for each 4 bytes.
  EXPECT_EQ(first->size(), 20u);
  EXPECT_EQ(first->find_first_not_of(kZ85Alphabet), std::string::npos);
  EXPECT_NE(*first, *second);
}

TEST(InvokeKey, MatchesOnlyTheSameText) {
  struct Case {
    std::string_view sent;
    std::string_view expected;
    bool matches;
  };
  // The differences sit at the first byte, the last byte and in the length, so a comparison that
  // stops early or accepts a prefix fails.
  const Case cases[] = {
      {"abcdefghij0123456789", "abcdefghij0123456789", true},
      {"", "", true},
      {"Abcdefghij0123456789", "abcdefghij0123456789", false},  // first byte
      {"abcdefghij012345678X", "abcdefghij0123456789", false},  // last byte
      {"abcdefghij012345678", "abcdefghij0123456789", false},   // prefix
      {"abcdefghij0123456789 ", "abcdefghij0123456789", false},
      {"", "abcdefghij0123456789", false},
  };
  for (const auto& c : cases) EXPECT_EQ(invoke_key_matches(c.sent, c.expected), c.matches) << c.sent;
}

}  // namespace
}  // namespace nuvri
