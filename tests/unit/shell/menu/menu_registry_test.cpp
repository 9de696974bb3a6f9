// The menu slots: the default menu the build installs, a page's own window
// menu, and where an activation goes.
#include <gtest/gtest.h>

#include "tests/unit/shell/support/fake_shell.h"
#include "web/events/channel_argument.h"

namespace nuvri::testing {
namespace {

using nlohmann::json;

TEST(ShellMenus, TheBuildInstallsTheDefaultMenuUnderTheProductsName) {
  FakeShell shell;
  const auto& system = platform::fake::fake_system();
  EXPECT_EQ(system.application_name, shell.state().context().package.name);
  ASSERT_TRUE(system.application_menu);
  const MenuDescription& menu = *system.application_menu;
  ASSERT_FALSE(menu.items.empty());
  EXPECT_EQ(menu.items.front().kind, MenuEntryKind::submenu);
  EXPECT_FALSE(shell.window().menu_bar()) << "a window shows the application's menu unless it has its own";
}

TEST(ShellMenus, AWindowMenuIsShownOnItsWindowAndReportsToTheItemsChannel) {
  FakeShell shell;
  shell.show_local_page();
  // Channel 9 is the item's own handler. The answer is an array whose first element is the
  // resource id, which the next call uses to refer to the item.
  const auto item = shell.invoke("plugin:menu|new", {{"kind", "MenuItem"},
                                                     {"options", {{"id", "save"}, {"text", "&Save"}}},
                                                     {"handler", std::string(kChannelPrefix) + "9"}});
  ASSERT_TRUE(item && item->kind == "ok") << (item ? item->value.dump() : "no answer");
  // The menu lists the item as a pair of resource id and kind, so the item has to be created
  // first. The menu's own id then goes to set_as_window_menu.
  const auto menu = shell.invoke(
      "plugin:menu|new", {{"kind", "Menu"}, {"options", {{"items", {{item->value[0], "MenuItem"}}}}}});
  ASSERT_TRUE(menu && menu->kind == "ok") << (menu ? menu->value.dump() : "no answer");
  const auto set = shell.invoke("plugin:menu|set_as_window_menu", {{"rid", menu->value[0]}, {"kind", "Menu"}});
  ASSERT_TRUE(set && set->kind == "ok") << (set ? set->value.dump() : "no answer");

  const auto& bar = shell.window().menu_bar();
  ASSERT_TRUE(bar);
  ASSERT_EQ(bar->items.size(), 1u);
  EXPECT_EQ(bar->items[0].id, "save");
  EXPECT_EQ(bar->items[0].text, "&Save");

  // Activation goes by the token in the shown menu, not by the id the page chose.
  ASSERT_TRUE(shell.window().activate_menu_bar_item(bar->items[0].token));
  shell.settle();
  // The channel gets the item's id as a JSON string, at index 0 because it is the first message on
  // channel 9. The loop had to be settled before the script could be looked for.
  EXPECT_NE(shell.page_scripts().find(channel_json_script(ChannelId{9}, 0, "\"save\"")), std::string::npos)
      << shell.page_scripts();
}

}  // namespace
}  // namespace nuvri::testing
