#include "platform/common/control_key_menus.h"

#include <gtest/gtest.h>

#include <vector>

namespace nuvri::platform {
namespace {

TEST(ControlKeyMenus, ShortcutsTakeControlAsThePrimaryModifier) {
  struct Case {
    Accelerator written;
    ControlKeyShortcut held;
  };
  const Case cases[] = {
      {{.command = true, .key = "Q"}, {.key = "Q", .control = true}},
      {{.control = true, .key = "Q"}, {.key = "Q", .control = true}},
      {{.command = true, .control = true, .key = "F"}, {.key = "F", .control = true, .super = true}},
      {{.command = true, .option = true, .shift = true, .key = "Up"},
       {.key = "Up", .control = true, .alt = true, .shift = true}},
      {{.option = true, .key = "F4"}, {.key = "F4", .alt = true}},
      {{.key = "Delete"}, {.key = "Delete"}},
  };
  for (const Case& c : cases) EXPECT_EQ(control_key_shortcut(c.written), c.held) << c.written.key;
}

TEST(ControlKeyMenus, FullScreenAlsoAnswersToF11ShownFirst) {
  const MenuEntry full_screen{.accelerator = Accelerator{.command = true, .control = true, .key = "F"},
                              .action = MenuAction::toggle_full_screen};
  EXPECT_EQ(control_key_shortcuts(full_screen),
            (std::vector<ControlKeyShortcut>{{.key = "F11"}, {.key = "F", .control = true, .super = true}}));
  EXPECT_EQ(control_key_shortcuts(MenuEntry{.action = MenuAction::toggle_full_screen}),
            (std::vector<ControlKeyShortcut>{{.key = "F11"}}));
  EXPECT_EQ(control_key_shortcuts(MenuEntry{.accelerator = Accelerator{.command = true, .key = "C"},
                                            .action = MenuAction::copy}),
            (std::vector<ControlKeyShortcut>{{.key = "C", .control = true}}));
  EXPECT_TRUE(control_key_shortcuts(MenuEntry{}).empty());
}

TEST(ControlKeyMenus, EveryBarTitleHasAnAccessKey) {
  struct Case {
    const char* stored;
    const char* shown;
  };
  const Case cases[] = {
      {"File", "&File"},           {"&Edit", "&Edit"},      {"Vi&ew", "Vi&ew"},
      {"Fish && Chips", "&Fish && Chips"}, {"A && &B", "A && &B"}, {"", ""},
      {"Trailing&", "&Trailing&"},
  };
  for (const Case& c : cases) EXPECT_EQ(bar_title(c.stored), c.shown) << c.stored;
}

TEST(ControlKeyMenus, StandardItemsActOnTheApplicationEveryWindowOrTheirOwn) {
  struct Case {
    MenuAction action;
    MenuActionTarget target;
  };
  const Case cases[] = {
      {MenuAction::none, MenuActionTarget::nothing},
      {MenuAction::services, MenuActionTarget::nothing},
      {MenuAction::hide_others, MenuActionTarget::nothing},
      {MenuAction::about, MenuActionTarget::application},
      {MenuAction::quit, MenuActionTarget::application},
      {MenuAction::hide, MenuActionTarget::every_window},
      {MenuAction::show_all, MenuActionTarget::every_window},
      {MenuAction::bring_all_to_front, MenuActionTarget::every_window},
      {MenuAction::close_window, MenuActionTarget::window},
      {MenuAction::toggle_full_screen, MenuActionTarget::window},
      {MenuAction::minimize, MenuActionTarget::window},
      {MenuAction::zoom, MenuActionTarget::window},
      {MenuAction::undo, MenuActionTarget::window},
      {MenuAction::paste, MenuActionTarget::window},
      {MenuAction::select_all, MenuActionTarget::window},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(control_key_action_target(c.action), c.target) << static_cast<int>(c.action);
  }
}

}  // namespace
}  // namespace nuvri::platform
