#include "platform/common/menu_windows.h"

#include <gtest/gtest.h>

namespace nuvri::platform {
namespace {

struct NativeWindow {
  int id = 0;
};

TEST(MenuWindowsTest, KeepsLiveWindowsOnceEachInCreationOrder) {
  MenuWindows<NativeWindow> registry;
  NativeWindow first{1}, second{2}, third{3};
  registry.add(&first);
  registry.add(&second);
  // A repeated add neither duplicates the window nor moves it to the end.
  registry.add(&first);  // a window shows the application menu again
  registry.add(&third);
  EXPECT_EQ(registry.windows(), (std::vector<NativeWindow*>{&first, &second, &third}));

  registry.remove(&second);
  EXPECT_EQ(registry.windows(), (std::vector<NativeWindow*>{&first, &third}));
  EXPECT_FALSE(registry.contains(&second)) << "a menu item of a gone window must not reach it";
  EXPECT_TRUE(registry.contains(&third));
  EXPECT_FALSE(registry.contains(nullptr));
}

TEST(MenuWindowsTest, TheApplicationMenuIsReplacedAndForgotten) {
  MenuWindows<NativeWindow> registry;
  EXPECT_FALSE(registry.application_menu());
  int activations = 0;
  registry.set_application_menu({.id = "one"}, [&](const MenuActivation&) { ++activations; });
  // The two handlers add 1 and 10, so the final total tells which of them ran.
  registry.set_application_menu({.id = "two"}, [&](const MenuActivation&) { activations += 10; });
  ASSERT_TRUE(registry.application_menu());
  EXPECT_EQ(registry.application_menu()->menu.id, "two");
  // This shared copy keeps the handler alive after the registry has forgotten the menu.
  const SharedMenuHandler handler = registry.application_menu()->on_activate;
  registry.clear_application_menu();
  EXPECT_FALSE(registry.application_menu());
  // Items already built keep the handler they were made with.
  (*handler)({});
  EXPECT_EQ(activations, 10);
}

TEST(MenuWindowsTest, AnItemActsForItsOwnWindowOrForTheKeyWindowOrTheFirstOpen) {
  MenuWindows<NativeWindow> registry;
  NativeWindow first{1}, second{2}, gone{3};
  const auto acting = [&registry](const NativeWindow* owner, const NativeWindow* key) {
    const auto window = registry.acting_window(owner, key);
    return window ? (*window ? (*window)->id : 0) : -1;  // -1: nothing is reported
  };
  EXPECT_EQ(acting(nullptr, nullptr), 0) << "the application's menu with no window open";
  registry.add(&first);
  registry.add(&second);
  struct Case {
    const char* what;
    const NativeWindow* owner;
    const NativeWindow* key;
    int acts_for;
  };
  const Case cases[] = {
      {"a window's own menu, whichever is key", &second, &first, 2},
      {"a window's own menu after its window went", &gone, &first, -1},
      {"the application's menu: the key window", nullptr, &second, 2},
      {"the application's menu with no key window: the first open", nullptr, nullptr, 1},
      {"the application's menu with a key window that is not the shell's", nullptr, &gone, 1},
  };
  for (const Case& c : cases) EXPECT_EQ(acting(c.owner, c.key), c.acts_for) << c.what;
}

}  // namespace
}  // namespace nuvri::platform
