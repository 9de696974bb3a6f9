/*
 * Tables of patterns and labels for `GlobPattern`. A pattern is compiled first, which can fail
 * with a message, and then matched against the whole text, never a part of it. The last test
 * guards the cost of matching.
 */
#include <gtest/gtest.h>

#include "access/glob.h"

namespace nuvri {
namespace {

TEST(Glob, MatchesWholeLabelsCaseSensitively) {
  struct Case {
    const char* pattern;
    const char* text;
    bool matches;
  };
  // In "*ab*ab" against "xabyab" the stars take "x" and "y"; a further "z" leaves the end
  // unmatched. A "]" placed first in a class, or after "!", is a literal, and so is a trailing
  // "-".
  const Case cases[] = {
      {"main", "main", true},
      {"main", "Main", false},
      {"main", "main2", false},
      {"main", "xmain", false},
      {"main", "", false},
      {"", "", true},
      {"*", "", true},
      {"*", ".hidden/x/y", true},  // crosses "/" and takes a leading "."
      {"a*b", "ab", true},
      {"a*b", "a/x/b", true},
      {"a*b", "abx", false},
      {"*a*a", "aaaa", true},
      {"*ab*ab", "xabyab", true},
      {"*ab*ab", "xabyabz", false},
      {"**", "anything", true},
      {"?", "x", true},
      {"?", "", false},
      {"?", "xy", false},
      {"?", "\xc3\xa9", true},  // one character, two bytes
      {"??", "\xc3\xa9", false},
      {"m?in", "main", true},
      {"[mn]ain", "nain", true},
      {"[mn]ain", "Main", false},
      {"win-[0-9]", "win-7", true},
      {"win-[0-9]", "win-x", false},
      {"win-[!0-9]", "win-x", true},
      {"win-[^0-9]", "win-7", false},
      {"[]]", "]", true},
      {"[!]]", "a", true},
      {"[a-]", "-", true},
      {"[\\]x]", "]", true},
      {"[\xc3\xa0-\xc3\xbf]", "\xc3\xa9", true},
      {"\\*", "*", true},
      {"\\*", "x", false},
      {"a\\?", "a?", true},
      {"a\\?", "ab", false},
  };
  for (const Case& c : cases) {
    auto pattern = GlobPattern::compile(c.pattern);
    ASSERT_TRUE(pattern) << c.pattern << ": " << pattern.error();
    EXPECT_EQ(pattern->matches(c.text), c.matches) << "\"" << c.pattern << "\" vs \"" << c.text << "\"";
  }
}

TEST(Glob, RejectsPatternsThatDoNotCompile) {
  struct Case {
    const char* pattern;
    const char* problem;
  };
  // "[]" is unclosed because the "]" right after the bracket counts as a member.
  for (const Case& c : {Case{"ma[in", "unclosed"}, Case{"[", "unclosed"}, Case{"[]", "unclosed"},
                        Case{"[!", "unclosed"}, Case{"[a\\", "unclosed"}, Case{"[z-a]", "out of order"},
                        Case{"main\\", "backslash"}}) {
    auto pattern = GlobPattern::compile(c.pattern);
    ASSERT_FALSE(pattern) << c.pattern;
    EXPECT_NE(pattern.error().find(c.pattern), std::string::npos) << pattern.error();
    EXPECT_NE(pattern.error().find(c.problem), std::string::npos) << pattern.error();
  }
}

TEST(Glob, StarHeavyPatternsStayLinearInPractice) {
  auto pattern = GlobPattern::compile("*a*a*a*a*a*a*a*a*b");
  ASSERT_TRUE(pattern);
  // There is no "b" to find, so plain backtracking would try every way to place eight "a"s among
  // 2000. No clock is read; such a matcher would simply not finish.
  EXPECT_FALSE(pattern->matches(std::string(2000, 'a')));
}

}  // namespace
}  // namespace nuvri
