// The default menu bar in a real window: what the toolkit shows, what its
// shortcuts and items do to the window and the page, and the About panel.
#include <gtest/gtest.h>

#include <algorithm>

#include "settings/default_icon.h"
#include "tests/e2e/menu_support.h"

namespace nuvri::testing {
namespace {

using namespace std::chrono_literals;
using platform::testing::menu_bar_items;

class MenuBar : public ::testing::Test {
 protected:
  void SetUp() override {
    harness_ = std::make_unique<ShellHarness>("shell://localhost/");
    ASSERT_TRUE(harness_->wait_loaded("shell://localhost/"));
  }
  void TearDown() override { platform::testing::close_about_panel(); }

  ShellHarness& harness() { return *harness_; }
  std::unique_ptr<ShellHarness> harness_;
};

TEST_F(MenuBar, ShowsTheDefaultMenusAboveTheWebViewAtItsContentSize) {
  const auto bar = menu_bar_items(harness().window());
  // Each title has its first letter as its access key (Alt+F opens File). The
  // Help menu has no items, so the bar leaves it out.
  EXPECT_EQ(labels(bar), (std::vector<std::string>{"_Quillmark Nuvri", "_File", "_Edit", "_View", "_Window"}));
  // Services and Hide Others have nothing to do on this desktop.
  EXPECT_EQ(labels(bar[0].items), (std::vector<std::string>{"About Quillmark Nuvri", "-", "Hide Quillmark Nuvri", "-",
                                                            "Quit Quillmark Nuvri"}));
  EXPECT_EQ(labels(bar[1].items), (std::vector<std::string>{"C_lose Window"}));
  EXPECT_EQ(labels(bar[2].items),
            (std::vector<std::string>{"Undo", "Redo", "-", "Cu_t", "_Copy", "Paste", "Select _All"}));
  EXPECT_EQ(labels(bar[3].items), (std::vector<std::string>{"Toggle Full Screen"}));
  EXPECT_EQ(labels(bar[4].items), (std::vector<std::string>{"_Minimize", "Zoom", "-", "C_lose Window"}));
  EXPECT_EQ(bar[4].id, "__shell_window_menu__");

  // Command shortcuts take Control; Control+Command-F becomes Super+Control+F beside F11.
  const std::pair<std::vector<std::string_view>, std::string> shortcuts[] = {
      {{"_Quillmark Nuvri", "Hide Quillmark Nuvri"}, "<Primary>h"},
      {{"_Quillmark Nuvri", "Quit Quillmark Nuvri"}, "<Primary>q"},
      {{"_Quillmark Nuvri", "About Quillmark Nuvri"}, ""},
      {{"_File", "C_lose Window"}, "<Primary>w"},
      {{"_Window", "C_lose Window"}, "<Primary>w"},
      {{"_Edit", "Undo"}, "<Primary>z"},
      {{"_Edit", "Redo"}, "<Primary><Shift>z"},
      {{"_Edit", "Select _All"}, "<Primary>a"},
      {{"_View", "Toggle Full Screen"}, "F11,<Primary><Super>f"},
      {{"_Window", "_Minimize"}, "<Primary>m"},
      {{"_Window", "Zoom"}, ""},
  };
  for (const auto& [path, accelerator] : shortcuts) {
    const ShownMenuItem* item = shown_item(bar, path);
    ASSERT_NE(item, nullptr) << path.back();
    EXPECT_EQ(item->accelerator, accelerator) << path.back();
    EXPECT_TRUE(item->enabled);
  }

  // The window grew by the bar: the web view keeps 1280 x 800 logical.
  const double scale = harness().window().scale_factor();
  const auto size = harness().webview().size();
  EXPECT_EQ(size.width, static_cast<std::uint32_t>(1280 * scale));
  EXPECT_EQ(size.height, static_cast<std::uint32_t>(800 * scale));
  EXPECT_EQ(harness().window().inner_size(), size);
  EXPECT_EQ(harness().eval("return [innerWidth, innerHeight];"), nlohmann::json({1280, 800}));
}

// A maximum size is the content's, as the minimum is: the bar comes on top.
TEST(MenuBarWithMaximum, LeavesTheWebViewItsWholeMaximumSize) {
  HarnessOptions options;
  options.adjust_context = [](AppContext& context) {
    WindowSettings& window = context.settings.application.windows.at(0);
    window.maxWidth = 1300;
    window.maxHeight = 820;
  };
  ShellHarness harness("shell://localhost/", std::move(options));
  ASSERT_TRUE(harness.wait_loaded("shell://localhost/"));
  harness.window().toggle_maximize();
  const double scale = harness.window().scale_factor();
  const auto full = [&] { return harness.webview().size().height == static_cast<std::uint32_t>(820 * scale); };
  EXPECT_TRUE(harness.pump_until(full, 5s));
  harness.pump_for(300ms);
  EXPECT_EQ(harness.webview().size().width, static_cast<std::uint32_t>(1300 * scale));
  EXPECT_EQ(harness.webview().size().height, static_cast<std::uint32_t>(820 * scale));
}

TEST_F(MenuBar, EditShortcutsActOnTheFocusedTextField) {
  harness().eval(R"(
    document.body.innerHTML = '<input id="from" value="copied text"><input id="to">';
    document.getElementById("from").focus();
    return null;)");
  // Select All, then Copy, in the first field; Paste into the second.
  press_keys(harness(), {"primary+a"});
  EXPECT_EQ(harness().eval("const f = document.getElementById('from'); return [f.selectionStart, f.selectionEnd];"),
            nlohmann::json({0, 11}));
  press_keys(harness(), {"primary+c"});
  harness().eval("document.getElementById('to').focus(); return null;");
  press_keys(harness(), {"primary+v"});
  ASSERT_TRUE(harness().pump_until([&] { return harness().eval("return document.getElementById('to').value;") == "copied text"; }, 5s));

  // Cut empties the field and Undo brings the text back; Redo cuts again.
  press_keys(harness(), {"primary+a", "primary+x"});
  EXPECT_EQ(harness().eval("return document.getElementById('to').value;"), "");
  press_keys(harness(), {"primary+z"});
  EXPECT_EQ(harness().eval("return document.getElementById('to').value;"), "copied text");
  press_keys(harness(), {"primary+shift+z"});
  EXPECT_EQ(harness().eval("return document.getElementById('to').value;"), "");

  // The Edit items themselves, chosen from the menu, do the same.
  choose(harness(), {"_Edit", "Paste"});
  ASSERT_TRUE(harness().pump_until([&] { return harness().eval("return document.getElementById('to').value;") == "copied text"; }, 5s));
  choose(harness(), {"_Edit", "Select _All"});
  choose(harness(), {"_Edit", "Cu_t"});
  ASSERT_TRUE(harness().pump_until([&] { return harness().eval("return document.getElementById('to').value;") == ""; }, 5s));
  choose(harness(), {"_Edit", "Undo"});
  EXPECT_TRUE(harness().pump_until([&] { return harness().eval("return document.getElementById('to').value;") == "copied text"; }, 5s));
}

TEST_F(MenuBar, MinimizeFullScreenAndZoomChangeTheWindow) {
  platform::Window& window = harness().window();
  press_keys(harness(), {"F11"});
  EXPECT_TRUE(harness().pump_until([&] { return window.is_fullscreen(); }, 5s));
  press_keys(harness(), {"F11"});
  EXPECT_TRUE(harness().pump_until([&] { return !window.is_fullscreen(); }, 5s));
  // The macOS Control+Command+F, here Super+Control+F.
  press_keys(harness(), {"super+ctrl+f"});
  EXPECT_TRUE(harness().pump_until([&] { return window.is_fullscreen(); }, 5s));
  choose(harness(), {"_View", "Toggle Full Screen"});
  EXPECT_TRUE(harness().pump_until([&] { return !window.is_fullscreen(); }, 5s));

  // Zoom has no shortcut; the item maximises and restores.
  choose(harness(), {"_Window", "Zoom"});
  EXPECT_TRUE(harness().pump_until([&] { return window.is_maximized(); }, 5s));
  choose(harness(), {"_Window", "Zoom"});
  EXPECT_TRUE(harness().pump_until([&] { return !window.is_maximized(); }, 5s));

  press_keys(harness(), {"primary+m"});
  EXPECT_TRUE(harness().pump_until([&] { return window.is_minimized(); }, 5s));
}

TEST_F(MenuBar, AboutShowsTheProductsIconNameAndVersionOnly) {
  ASSERT_FALSE(platform::testing::about_panel());
  choose(harness(), {"_Quillmark Nuvri", "About Quillmark Nuvri"});
  ASSERT_TRUE(harness().pump_until([] { return platform::testing::about_panel().has_value(); }, 5s));
  const auto panel = platform::testing::about_panel();
  EXPECT_TRUE(panel->visible);
  EXPECT_EQ(panel->name, "Quillmark Nuvri");
  EXPECT_EQ(panel->version, "0.1.0");
  EXPECT_EQ(panel->copyright, std::nullopt);
  EXPECT_EQ(panel->title, "About Quillmark Nuvri");
  // Its picture is the product's icon, not the toolkit's missing-image one.
  const IconView icon = default_window_icon();
  EXPECT_EQ(panel->logo_width, icon.width);
  EXPECT_EQ(panel->logo_height, icon.height);
  EXPECT_TRUE(std::ranges::equal(panel->logo_rgba, icon.rgba));

  // It is a window of this process on the screen, under that title.
  bool on_display = false;
  harness().pump_until([&] {
    on_display = !shown_windows_titled("About Quillmark Nuvri").empty();
    return on_display;
  }, 5s);
  EXPECT_TRUE(on_display);

  // Choosing About again brings the same panel forward rather than a second one.
  choose(harness(), {"_Quillmark Nuvri", "About Quillmark Nuvri"});
  harness().pump_for(200ms);
  EXPECT_EQ(shown_windows_titled("About Quillmark Nuvri").size(), 1u);
}

}  // namespace
}  // namespace nuvri::testing
