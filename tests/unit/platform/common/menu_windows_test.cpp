/*
 * Checks the registry of live windows and of the single application menu with its handler. Windows
 * are known by address and not owned, so the test's locals can stand for native ones.
 */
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

}  // namespace
}  // namespace nuvri::platform
