/*
 * Checks how an Accelerator becomes the key string and modifier flags of an AppKit menu item, and
 * how that result is written out for display. A key with no equivalent gives an empty optional.
 */
#include "platform/common/key_equivalents.h"

#include <gtest/gtest.h>

namespace nuvri::platform {
namespace {

Accelerator with_key(std::string key, bool command = true) { return {.command = command, .key = std::move(key)}; }

TEST(KeyEquivalentsTest, KeysBecomeAppKitCharacters) {
  struct Case {
    std::string key;
    std::string expected;
  };
  // The special keys are private-use characters written as UTF-8 bytes. Function keys are
  // consecutive, so F24 lies 23 after F1: F704 plus 17 in hexadecimal is F71B.
  const Case cases[] = {
      {"Z", "z"},                 // lower case: Shift is a flag of its own
      {"7", "7"},
      {"F1", "\xEF\x9C\x84"},     // U+F704, NSF1FunctionKey
      {"F24", "\xEF\x9C\x9B"},    // U+F71B
      {"Up", "\xEF\x9C\x80"},     // U+F700
      {"Delete", "\xEF\x9C\xA8"}, // U+F728, forward delete
      {"Backspace", "\x08"},
      {"Enter", "\r"},
      {"Space", " "},
      {"Plus", "+"},
      {"BracketLeft", "["},
  };
  for (const Case& c : cases) {
    const auto equivalent = key_equivalent(with_key(c.key));
    ASSERT_TRUE(equivalent) << c.key;
    EXPECT_EQ(equivalent->key, c.expected) << c.key;
  }
  // F24 is the last function key accepted and F1 the first, and an empty key has no equivalent.
  EXPECT_FALSE(key_equivalent(with_key("F25")));
  EXPECT_FALSE(key_equivalent(with_key("F0")));
  EXPECT_FALSE(key_equivalent(with_key("")));
}

TEST(KeyEquivalentsTest, ModifiersAreKeptAndShownInAppKitOrder) {
  const auto redo = key_equivalent({.command = true, .shift = true, .key = "Z"});
  ASSERT_TRUE(redo);
  EXPECT_TRUE(redo->command && redo->shift && !redo->control && !redo->option);
  EXPECT_EQ(key_equivalent_text(*redo), "⇧⌘Z");

  // The order shown is control, option, shift, command, whatever the order of the fields. The
  // stored letter is lower case but the text shows it in upper case.
  const auto everything = key_equivalent({.command = true, .control = true, .option = true, .shift = true, .key = "F"});
  ASSERT_TRUE(everything);
  EXPECT_EQ(key_equivalent_text(*everything), "⌃⌥⇧⌘F");

  EXPECT_EQ(key_equivalent_text(*key_equivalent({.command = true, .option = true, .key = "H"})), "⌥⌘H");
  EXPECT_EQ(key_equivalent_text(*key_equivalent(with_key("F5", false))), "F5");
  EXPECT_EQ(key_equivalent_text(*key_equivalent(with_key("Up"))), "⌘↑");
  EXPECT_EQ(key_equivalent_text(*key_equivalent(with_key("Comma"))), "⌘,");
  EXPECT_EQ(key_equivalent_text(KeyEquivalent{}), "");
}

}  // namespace
}  // namespace nuvri::platform
