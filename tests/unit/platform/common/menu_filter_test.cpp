/*
 * Checks which entries of a menu are shown, given what the desktop supplies. The filter returns
 * pointers and not copies, so the entry lists are kept as named locals while the ids are read
 * through them.
 */
#include "platform/common/menu_filter.h"

#include <gtest/gtest.h>

namespace nuvri::platform {
namespace {

// An item with no action is shown whatever the desktop supplies.
MenuEntry item(std::string id, MenuAction action = MenuAction::none) {
  return {.kind = MenuEntryKind::item, .id = std::move(id), .action = action};
}
MenuEntry separator(std::string id) { return {.kind = MenuEntryKind::separator, .id = std::move(id)}; }

std::vector<std::string> ids(const std::vector<const MenuEntry*>& entries) {
  std::vector<std::string> out;
  for (const MenuEntry* entry : entries) out.push_back(entry->id);
  return out;
}

TEST(MenuFilterTest, SeparatorsCollapseAndLeaveNoEnds) {
  // s0 leads and s3 and s4 trail, so all three go. Of the neighbours s1 and s2 the first is kept.
  const std::vector<MenuEntry> entries{separator("s0"), item("a"),       separator("s1"), separator("s2"),
                                       item("b"),       separator("s3"), separator("s4")};
  EXPECT_EQ(ids(shown_entries(entries, {})), (std::vector<std::string>{"a", "s1", "b"}));
  EXPECT_TRUE(shown_entries({separator("s0"), separator("s1")}, {}).empty());
}

TEST(MenuFilterTest, ItemsTheDesktopDoesNotSupplyAreLeftOutWithTheirSeparators) {
  const std::vector<MenuEntry> entries{item("about", MenuAction::about),   separator("s1"),
                                       item("services", MenuAction::services), separator("s2"),
                                       item("hide", MenuAction::hide),     item("others", MenuAction::hide_others),
                                       separator("s3"),                   item("quit", MenuAction::quit)};
  // Without "services" the separators s1 and s2 meet, and s1 stays. "others" goes too, but s3
  // still divides "hide" from "quit" and is kept.
  EXPECT_EQ(ids(shown_entries(entries, {})), (std::vector<std::string>{"about", "s1", "hide", "s3", "quit"}));
  EXPECT_EQ(ids(shown_entries(entries, {.services_menu = true, .hides_other_applications = true})),
            (std::vector<std::string>{"about", "s1", "services", "s2", "hide", "others", "s3", "quit"}));
}

TEST(MenuFilterTest, AnEmptyMenuStaysOffTheBarUnlessTheDesktopFillsIt) {
  const MenuEntry file{.kind = MenuEntryKind::submenu, .id = "file", .items = {item("close")}};
  const MenuEntry help{.kind = MenuEntryKind::submenu, .id = "help"};
  const std::vector<MenuEntry> bar{file, help};
  // The third argument marks the list as the menu bar itself. There the empty "help" menu is
  // dropped, unless the desktop says that it fills the help menu.
  EXPECT_EQ(ids(shown_entries(bar, {}, true)), (std::vector<std::string>{"file"}));
  EXPECT_EQ(ids(shown_entries(bar, {.fills_help_menu = true}, true)), (std::vector<std::string>{"file", "help"}));
  // Inside a menu an empty submenu is the page's own choice.
  EXPECT_EQ(ids(shown_entries(bar, {})), (std::vector<std::string>{"file", "help"}));
}

}  // namespace
}  // namespace nuvri::platform
