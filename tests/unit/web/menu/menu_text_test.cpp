// Menu texts with mnemonic markers, and shortcut texts as pages write them.
#include <gtest/gtest.h>

#include "web/menu/menu_accelerator.h"
#include "web/menu/menu_text.h"

namespace nuvri {
namespace {

// Literal markers are undone in pairs: "Tom &&&Jerry" reads as one escaped ampersand followed by a
// marker on J, giving "Tom &Jerry" and "Tom &_Jerry". A stored underscore is doubled in the second
// form, since a single one there would mark a letter.
TEST(MnemonicText, ConvertsMarkersForBothConventions) {
  struct Case {
    std::string stored;
    std::string shown;        // no mnemonics: markers removed
    std::string underscored;  // "_" marks the letter
  };
  const Case cases[] = {
      {"C&lose Window", "Close Window", "C_lose Window"},
      {"Select &All", "Select All", "Select _All"},
      {"&Copy", "Copy", "_Copy"},
      {"Undo", "Undo", "Undo"},
      {"Save && Quit", "Save & Quit", "Save & Quit"},
      {"&Save && &Quit", "Save & Quit", "_Save & Quit"},  // only the first marker selects
      {"snake_case", "snake_case", "snake__case"},
      {"Tom &&&Jerry", "Tom &Jerry", "Tom &_Jerry"},
      {"Trailing &", "Trailing &", "Trailing &"},
      {"", "", ""},
  };
  for (const Case& each : cases) {
    EXPECT_EQ(mnemonic_display_text(each.stored), each.shown) << each.stored;
    EXPECT_EQ(underscore_mnemonic(each.stored), each.underscored) << each.stored;
  }
}

// Fields left out of an expected value keep their defaults, so the comparison also catches a
// modifier set by mistake: "CmdOrCtrl" must set command and leave control off. Case and spaces
// around the separator do not matter, and key names come back in one spelling ("Return" as
// "Enter").
TEST(AcceleratorText, ReadsModifiersAndKeys) {
  struct Case {
    std::string text;
    Accelerator expected;
  };
  const Case cases[] = {
      {"CmdOrCtrl+Shift+Z", {.command = true, .shift = true, .key = "Z"}},
      {"Ctrl+Cmd+F", {.command = true, .control = true, .key = "F"}},
      {"alt+f4", {.option = true, .key = "F4"}},
      {"Option+Command+h", {.command = true, .option = true, .key = "H"}},
      {"F11", {.key = "F11"}},
      {"Super+Space", {.command = true, .key = "Space"}},
      {"Control+Return", {.control = true, .key = "Enter"}},
      {"Ctrl++", {.control = true, .key = "Plus"}},
      {"Ctrl+-", {.control = true, .key = "Minus"}},
      {"Shift + ArrowUp", {.shift = true, .key = "Up"}},
      {"CommandOrControl+1", {.command = true, .key = "1"}},
  };
  for (const Case& each : cases) {
    const auto read = parse_accelerator(each.text);
    // Stops the test on failure, because the next line dereferences the result.
    ASSERT_TRUE(read) << each.text << ": " << read.error();
    EXPECT_EQ(*read, each.expected) << each.text;
  }
}

// A plus sign counts as the key only at the end of the text: "Ctrl++" parses, while "Ctrl++Shift"
// has an empty modifier in the middle. A modifier alone, as in "Shift", leaves no key.
TEST(AcceleratorText, SaysWhatIsWrong) {
  const std::pair<std::string, std::string> cases[] = {
      {"", "no key"},
      {"Ctrl+", "no key"},
      {"Shift", "no key"},
      {"Hyper+K", "unknown modifier `Hyper`"},
      {"Ctrl+Banana", "unknown key `Banana`"},
      {"A+B", "more than one key"},
      {"F25", "unknown key `F25`"},
      {"F0", "unknown key `F0`"},
      {"Ctrl++Shift", "empty modifier"},
  };
  for (const auto& [text, reason] : cases) {
    const auto read = parse_accelerator(text);
    ASSERT_FALSE(read) << text;
    // The message repeats the whole input, then the reason, which names the offending part as it
    // was written.
    EXPECT_EQ(read.error(), "invalid accelerator \"" + text + "\": " + reason);
  }
}

}  // namespace
}  // namespace nuvri
