#include "settings/semver.h"

#include <gtest/gtest.h>

namespace nuvri {
namespace {

TEST(Semver, ParsesValidVersionsAndFormatsThemBack) {
  struct Case {
    const char* text;
    SemanticVersion expected;
  };
  const Case cases[] = {
      {"0.1.0", {0, 1, 0, {}, {}}},
      {"1.2.3-alpha.1+build.5", {1, 2, 3, {"alpha", "1"}, {"build", "5"}}},
      {"1.0.0-0.3.7", {1, 0, 0, {"0", "3", "7"}, {}}},
      {"1.0.0-x-y-z.--", {1, 0, 0, {"x-y-z", "--"}, {}}},
      {"1.0.0-alpha0.0a", {1, 0, 0, {"alpha0", "0a"}, {}}},
      // Leading zeros are allowed in build metadata, not in pre-release numbers.
      {"1.0.0+0017.exp-sha.5114f85", {1, 0, 0, {}, {"0017", "exp-sha", "5114f85"}}},
      {"18446744073709551615.0.10", {18446744073709551615ULL, 0, 10, {}, {}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const auto parsed = parse_semver(c.text);
    ASSERT_TRUE(parsed.has_value()) << parsed.error();
    EXPECT_EQ(*parsed, c.expected);
    EXPECT_EQ(to_string(*parsed), c.text);
  }
}

TEST(Semver, RefusesInvalidTextsWithAMessage) {
  struct Case {
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {"", "empty string, expected a semver version"},
      {"1", "unexpected end of input after major version number"},
      {"1.2", "unexpected end of input after minor version number"},
      {"1.2.", "unexpected end of input while parsing patch version number"},
      {"v1.2.3", "unexpected character 'v' while parsing major version number"},
      {"1,2.3", "unexpected character ',' after major version number, expected '.'"},
      {"01.2.3", "invalid leading zero in major version number"},
      {"1.02.3", "invalid leading zero in minor version number"},
      {"1.2.00", "invalid leading zero in patch version number"},
      {"1.2.-3", "unexpected character '-' while parsing patch version number"},
      {"1.2.3-01", "invalid leading zero in pre-release identifier"},
      {"1.2.3-", "empty identifier segment in pre-release identifier"},
      {"1.2.3-a..b", "empty identifier segment in pre-release identifier"},
      {"1.2.3-a_b", "unexpected character '_' in pre-release identifier"},
      {"1.2.3+", "empty identifier segment in build metadata"},
      {"1.2.3+b+c", "unexpected character '+' in build metadata"},
      {"1.2.3 ", "unexpected character ' ' after patch version number"},
      {"1.2.3\n", "unexpected byte 0x0a after patch version number"},
      {"18446744073709551616.0.0", "value of major version number exceeds 18446744073709551615"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const auto parsed = parse_semver(c.text);
    ASSERT_FALSE(parsed.has_value());
    EXPECT_EQ(parsed.error(), c.message);
  }
}

}  // namespace
}  // namespace nuvri
