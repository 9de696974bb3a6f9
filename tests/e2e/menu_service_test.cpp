// The menu service from a local page, through the page API: menus built,
// changed and shown as the window's menu bar, the application's menu, and
// pop-ups; activations come back to the page's actions.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/e2e/menu_support.h"

namespace nuvri::testing {
namespace {

using namespace std::chrono_literals;
using platform::testing::menu_bar_items;

// Drives the page's menu API from script inside a real web view and checks the outcome from
// outside, through the toolkit's view of the menu bar, the pop-up and the About panel. Script
// builds menus and installs or pops them up; the C++ side reads what is shown, activates items or
// presses keys, then asks the page what its action callbacks recorded. Activations reach the page
// later, so those checks poll while the loop turns. Objects needed by a later script are stored on
// the page's window object, which is the state the steps of a test share.
class MenuService : public ::testing::Test {
 protected:
  // A fatal failure here makes the test framework skip the test body, so the tests can rely on a
  // loaded page.
  void SetUp() override {
    harness_ = std::make_unique<ShellHarness>("shell://localhost/");
    ASSERT_TRUE(harness_->wait_loaded("shell://localhost/"));
  }
  ShellHarness& harness() { return *harness_; }
  // The script runs as the body of an async function: it can await, and what it returns comes back
  // as JSON, with null arriving as nullptr. Its local constants are gone by the next call.
  nlohmann::json eval(std::string_view body) { return harness().eval(body); }
  std::unique_ptr<ShellHarness> harness_;
};

TEST_F(MenuService, APageMenuBecomesTheWindowMenuAndItsItemsReachThePage) {
  // The bare names say and toggle in the items list resolve to the properties just set on window.
  // The id passed to note is what later shows which item was chosen.
  ASSERT_EQ(eval(R"(
    const { Menu, MenuItem, CheckMenuItem, Submenu } = window.__SHELL__.menu;
    window.chosen = [];
    const note = (id) => window.chosen.push(id);
    window.say = await MenuItem.new({ id: "say", text: "&Say hello", accelerator: "CmdOrCtrl+Shift+H", action: note });
    window.toggle = await CheckMenuItem.new({ id: "toggle", text: "Toggle", checked: true, action: note });
    const tools = await Submenu.new({ id: "tools", text: "Tools_1", items: [say, toggle, { item: "Separator" }, { item: "Copy" }] });
    window.pageMenu = await Menu.new({ items: [tools] });
    return await window.pageMenu.setAsWindowMenu();)"),
            nullptr);

  auto bar = menu_bar_items(harness().window());
  // A title without an ampersand gets its first letter as access key, and a literal underscore is
  // doubled so that it isn't taken for one: "Tools_1" becomes "_Tools__1".
  ASSERT_EQ(labels(bar), std::vector<std::string>{"_Tools__1"});
  // Inside a menu only a marked letter becomes an access key: "&Say hello" turns into "_Say hello"
  // while "Toggle" stays as it is. The predefined Copy brings its own label and, below, its own
  // shortcut.
  EXPECT_EQ(labels(bar[0].items), (std::vector<std::string>{"_Say hello", "Toggle", "-", "_Copy"}));
  EXPECT_EQ(bar[0].items[0].accelerator, "<Primary><Shift>h");
  EXPECT_TRUE(bar[0].items[1].check);
  EXPECT_TRUE(bar[0].items[1].checked);
  EXPECT_EQ(bar[0].items[3].accelerator, "<Primary>c");

  // Chosen through the toolkit, and by its shortcut from the keyboard.
  ASSERT_TRUE(platform::testing::activate_menu_item(harness().window(), "say"));
  // The callback runs in the page some time after the toolkit activation returns, so the list is
  // polled for up to five seconds instead of read once.
  EXPECT_TRUE(harness().pump_until([&] { return eval("return window.chosen;") == nlohmann::json({"say"}); }, 5s));
  press_keys(harness(), {"primary+shift+h"});
  EXPECT_TRUE(
      harness().pump_until([&] { return eval("return window.chosen;") == nlohmann::json({"say", "say"}); }, 5s));

  // A check item flips, the page hears of it and reads the new state.
  ASSERT_TRUE(platform::testing::activate_menu_item(harness().window(), "toggle"));
  // Two entries came from the say item, so the toggle makes the third and sits at index 2.
  EXPECT_TRUE(harness().pump_until([&] { return eval("return window.chosen.length;") == 3; }, 5s));
  // The item was created checked, so one activation leaves it unchecked.
  EXPECT_EQ(eval("return [window.chosen[2], await window.toggle.isChecked()];"), nlohmann::json({"toggle", false}));

  // Changes show in the bar at once.
  eval(R"(await window.say.setText("Greet"); await window.say.setEnabled(false);
          await window.say.setAccelerator(null); await window.toggle.setChecked(true); return null;)");
  // The bar is read again because the earlier result does not follow later changes. Nothing is
  // pumped in between: once the awaited setters have resolved, the bar must already show them.
  bar = menu_bar_items(harness().window());
  ASSERT_EQ(bar.size(), 1u);
  EXPECT_EQ(bar[0].items[0].label, "Greet");
  EXPECT_FALSE(bar[0].items[0].enabled);
  // A null accelerator removes the shortcut, which reads back as an empty string.
  EXPECT_EQ(bar[0].items[0].accelerator, "");
  EXPECT_TRUE(bar[0].items[1].checked);
}

// One script runs all the commands in sequence and collects the results in a single object. The
// err helper turns a rejected promise into its message, so an expected refusal does not end the
// script. Order matters, as later steps work on the tree the earlier ones left.
TEST_F(MenuService, CommandsEditTheTreeAndSayWhatTheyCannotDo) {
  const nlohmann::json out = eval(R"(
    const { Menu, MenuItem, Submenu, PredefinedMenuItem, CheckMenuItem, IconMenuItem, NativeIcon } = window.__SHELL__.menu;
    const invoke = window.__SHELL__.core.invoke;
    const err = async (promise) => { try { await promise; return "no error"; } catch (e) { return String(e); } };
    const ids = async (menu) => (await menu.items()).map((item) => item.id);
    const a = await MenuItem.new({ id: "a", text: "A" });
    const b = await MenuItem.new({ id: "b", text: "B" });
    const c = await MenuItem.new({ id: "c", text: "C" });
    const sub = await Submenu.new({ id: "sub", text: "Sub", items: [c] });
    const menu = await Menu.new({ id: "root" });
    const out = {};
    await menu.append([a, sub]);
    await menu.prepend(b);
    await menu.insert({ id: "d", text: "D" }, 1);
    out.order = await ids(menu);
    out.found = [(await menu.get("c")).id, (await menu.get("sub")).kind, await menu.get("nope")];
    out.removedAt = [(await menu.removeAt(1)).id, await menu.removeAt(10)];
    await menu.remove(a);
    out.afterRemove = await ids(menu);
    out.removeAbsent = await err(menu.remove(a));
    out.insertPast = await err(menu.insert(a, 5));
    out.menuInMenu = await err(menu.append(await Menu.new()));
    out.cycle = await err(sub.append(sub));
    out.checkOnItem = await err(invoke("plugin:menu|set_checked", { rid: a.rid, checked: true }));
    out.textOfMenu = await err(invoke("plugin:menu|text", { rid: menu.rid }));
    out.wrongKind = await err(invoke("plugin:menu|text", { rid: b.rid, kind: "Check" }));
    out.wrongKindWant = "the resource " + b.rid + " is a MenuItem, not a Check";
    out.badAccelerator = await err(a.setAccelerator("Ctrl+Banana"));
    out.predefinedTexts = [await (await PredefinedMenuItem.new({ item: "Quit" })).text(),
                           await (await PredefinedMenuItem.new({ item: { About: { name: "Other" } } })).text(),
                           await (await PredefinedMenuItem.new({ item: "Paste", text: "Insert" })).text()];
    out.unknownPredefined = await err(PredefinedMenuItem.new({ item: "Teleport" }));
    const check = await CheckMenuItem.new({ text: "Check" });
    out.checked = [await check.isChecked(), (await check.setChecked(true), await check.isChecked())];
    out.enabled = [await b.isEnabled(), (await b.setEnabled(false), await b.isEnabled())];
    out.texts = [await b.text(), (await b.setText("Bee"), await b.text())];
    out.generatedId = /^[0-9]+$/.test(check.id);
    const icon = await IconMenuItem.new({ text: "Icon", nativeIcon: NativeIcon.Add });
    out.iconSet = [await icon.setNativeIcon(NativeIcon.Folder),
                   await icon.setIcon({ rgba: new Array(16).fill(255), width: 2, height: 2 })];
    out.badIcon = await err(icon.setIcon({ rgba: [1, 2, 3], width: 2, height: 2 }));
    out.iconOnItem = await err(invoke("plugin:menu|set_icon", { rid: b.rid, icon: "Add" }));
    out.nsapp = [await sub.setAsWindowsMenuForNSApp(), await sub.setAsHelpMenuForNSApp()];
    out.nsappOnMenu = await err(invoke("plugin:menu|set_as_help_menu_for_nsapp", { rid: menu.rid }));
    out.submenuAsBar = await err(invoke("plugin:menu|set_as_window_menu", { rid: sub.rid }));
    out.noWindow = await err(invoke("plugin:menu|set_as_window_menu", { rid: menu.rid, window: "other" }));
    await a.close();
    out.closed = await err(a.text());
    out.closedWant = "no menu or menu item has the resource id " + a.rid;
    return out;)");
  // A script that threw would lack the keys read below, and at() throws on a missing key, so this
  // stops first and prints what came back.
  ASSERT_FALSE(out.contains("exception")) << out.dump();

  // Appending gives a, sub; prepending b gives b, a, sub; inserting d at position 1 gives b, d, a,
  // sub.
  EXPECT_EQ(out.at("order"), nlohmann::json({"b", "d", "a", "sub"}));
  // The lookup by id goes into submenus: c is an item of sub, not of the root. An unknown id gives
  // null, not an error.
  EXPECT_EQ(out.at("found"), nlohmann::json({"c", "Submenu", nullptr}));
  // Position 1 held d. Removing at 10, past the end, answers null, whereas inserting past the end
  // is refused below.
  EXPECT_EQ(out.at("removedAt"), nlohmann::json({"d", nullptr}));
  EXPECT_EQ(out.at("afterRemove"), nlohmann::json({"b", "sub"}));
  EXPECT_EQ(out.at("removeAbsent"), "the item is not in this menu");
  // Only b and sub are left at this point, hence the count of 2 in the message.
  EXPECT_EQ(out.at("insertPast"), "position 5 is out of range for a menu of 2 items");
  EXPECT_EQ(out.at("menuInMenu"), "a Menu cannot be an item of another menu");
  EXPECT_EQ(out.at("cycle"), "a menu cannot contain itself");
  EXPECT_EQ(out.at("checkOnItem"), "a MenuItem has no checked state");
  EXPECT_EQ(out.at("textOfMenu"), "a Menu has no text");
  // The expected text is put together in the page because it contains a resource id known only at
  // run time.
  EXPECT_EQ(out.at("wrongKind"), out.at("wrongKindWant"));
  EXPECT_EQ(out.at("badAccelerator"), "invalid accelerator \"Ctrl+Banana\": unknown key `Banana`");
  // An About item given another name still shows the product's name in its label, while an
  // explicit text replaces the predefined label.
  EXPECT_EQ(out.at("predefinedTexts"), nlohmann::json({"Quit Quillmark Nuvri", "About Quillmark Nuvri", "Insert"}));
  EXPECT_EQ(out.at("unknownPredefined"), "unknown predefined menu item `Teleport`");
  // A check item created without a checked value starts unchecked. In each of these pairs the
  // first value is read before the setter runs and the second after it.
  EXPECT_EQ(out.at("checked"), nlohmann::json({false, true}));
  EXPECT_EQ(out.at("enabled"), nlohmann::json({true, false}));
  EXPECT_EQ(out.at("texts"), nlohmann::json({"B", "Bee"}));
  EXPECT_EQ(out.at("generatedId"), true);
  EXPECT_EQ(out.at("iconSet"), nlohmann::json({nullptr, nullptr}));
  // A 2 by 2 RGBA image needs 2 * 2 * 4 = 16 bytes, as in the accepted call; three bytes are
  // refused. Only the refusal is checked, not its wording.
  EXPECT_NE(out.at("badIcon"), "no error");
  EXPECT_EQ(out.at("iconOnItem"), "a MenuItem has no icon");
  // Both calls succeed with null on a Submenu, and the next line shows that a plain Menu is
  // refused.
  EXPECT_EQ(out.at("nsapp"), nlohmann::json({nullptr, nullptr}));
  EXPECT_EQ(out.at("nsappOnMenu"), "a Menu is not a Submenu");
  EXPECT_EQ(out.at("submenuAsBar"), "a Submenu cannot be a menu bar");
  EXPECT_EQ(out.at("noWindow"), "window other not found");
  // Closing an item releases its resource, so a later call with the same id finds nothing. The
  // page object still holds its rid, which the expected message uses.
  EXPECT_EQ(out.at("closed"), out.at("closedWant"));
}

TEST_F(MenuService, TheAppMenuIsReplacedAndTheDefaultComesBack) {
  // Setting the application's menu answers with the menu it replaced. The page keeps that one so
  // that it can be installed again further down.
  const nlohmann::json previous = eval(R"(
    const { Menu } = window.__SHELL__.menu;
    const mine = await Menu.new({ items: [{ text: "Mine", items: [{ id: "hello", text: "Hello" }] }] });
    window.previous = await mine.setAsAppMenu();
    const items = await window.previous.items();
    return [window.previous.kind, items.length, items[4].id, items[5].id];)");
  // What it replaced is the default bar, Window and Help menus included.
  EXPECT_EQ(previous, nlohmann::json({"Menu", 6, "__shell_window_menu__", "__shell_help_menu__"}));
  EXPECT_EQ(labels(menu_bar_items(harness().window())), std::vector<std::string>{"_Mine"});

  // A fresh default bar is the same menus with new identifiers.
  EXPECT_EQ(eval(R"(
    const fresh = await window.__SHELL__.menu.Menu.default();
    const replaced = await fresh.setAsAppMenu();
    return [fresh.id !== window.previous.id, (await fresh.items()).length, replaced.kind];)"),
            nlohmann::json({true, 6, "Menu"}));
  EXPECT_EQ(menu_bar_items(harness().window()).size(), 5u);  // the empty Help menu is left out

  // A window's own menu stays when the application's changes.
  eval(R"(
    const { Menu } = window.__SHELL__.menu;
    await (await Menu.new({ items: [{ text: "Own", items: [{ text: "Item" }] }] })).setAsWindowMenu();
    await window.previous.setAsAppMenu();
    return null;)");
  // The application's menu was set after the window's own one, and the bar still shows the latter.
  EXPECT_EQ(labels(menu_bar_items(harness().window())), std::vector<std::string>{"_Own"});
}

// The empty Help menu is off the bar but still in the menu: once a page gives
// it an item, the bar shows it with that item.
TEST_F(MenuService, TheHelpMenuJoinsTheBarOnceItHasItems) {
  ASSERT_EQ(labels(menu_bar_items(harness().window())).size(), 5u);
  // Help is looked up in a fresh default bar and filled before that bar is installed, so it
  // already has its item when the bar is first shown.
  ASSERT_EQ(eval(R"(
    const { Menu, MenuItem } = window.__SHELL__.menu;
    const bar = await Menu.default();
    const help = await bar.get("__shell_help_menu__");
    await help.append(await MenuItem.new({ id: "guide", text: "&Guide" }));
    await bar.setAsAppMenu();
    return null;)"),
            nullptr);
  const auto bar = menu_bar_items(harness().window());
  ASSERT_EQ(labels(bar), (std::vector<std::string>{"_Quillmark Nuvri", "_File", "_Edit", "_View", "_Window", "_Help"}));
  EXPECT_EQ(bar[5].id, "__shell_help_menu__");
  EXPECT_EQ(labels(bar[5].items), std::vector<std::string>{"_Guide"});
}

// An About item that a page gives a copyright line shows it in the panel,
// beside the product's name and version.
TEST_F(MenuService, AboutWithACopyrightLineShowsIt) {
  const nlohmann::json about_id = eval(R"(
    const { Menu, Submenu, PredefinedMenuItem } = window.__SHELL__.menu;
    const about = await PredefinedMenuItem.new({ item: { About: { copyright: "Copyright \u00a9 2026 The Makers" } } });
    await (await Menu.new({ items: [await Submenu.new({ text: "App", items: [about] })] })).setAsAppMenu();
    return about.id;)");
  ASSERT_TRUE(about_id.is_string()) << about_id;
  ASSERT_TRUE(platform::testing::activate_menu_item(harness().window(), about_id.get<std::string>()));
  ASSERT_TRUE(harness().pump_until([] { return platform::testing::about_panel().has_value(); }, 5s));
  const auto panel = platform::testing::about_panel();
  EXPECT_TRUE(panel->visible);
  EXPECT_EQ(panel->copyright, "Copyright \u00a9 2026 The Makers");
  EXPECT_EQ(panel->name, "Quillmark Nuvri");
  EXPECT_EQ(panel->version, "0.1.0");
  platform::testing::close_about_panel();
}

// An open pop-up menu is a window of this process on the screen.
std::optional<platform::testing::ScreenRect> popup_window(ShellHarness& harness, const ShownWindow& main) {
  // Whichever shown window has a handle other than the main one's is taken, the last if there are
  // several, so no other extra window may be open. The result stays empty if none appears within
  // five seconds.
  std::optional<platform::testing::ScreenRect> found;
  harness.pump_until([&] {
    for (const ShownWindow& window : platform::testing::shown_windows()) {
      if (window.handle != main.handle) found = window.frame;
    }
    return found.has_value();
  }, 5s);
  return found;
}

TEST_F(MenuService, PopupShowsTheMenuAtThePositionAndItsChoiceReachesThePage) {
  // Taken before a pop-up opens, since its handle is what tells the two windows apart.
  const ShownWindow main = main_shown_window(harness());
  // popup() resolves once the menu is open, without waiting for a choice; otherwise this script
  // could not return before the activation below.
  ASSERT_EQ(eval(R"(
    const { Menu } = window.__SHELL__.menu;
    window.popped = [];
    window.popupMenu = await Menu.new({ items: [
      { id: "first", text: "First", action: (id) => window.popped.push(id) },
      { id: "second", text: "Second", action: (id) => window.popped.push(id) }] });
    return await window.popupMenu.popup(new window.__SHELL__.dpi.LogicalPosition(200, 150));)"),
            nullptr);
  ASSERT_TRUE(harness().pump_until([] { return !platform::testing::popup_items().empty(); }, 5s));
  EXPECT_EQ(labels(platform::testing::popup_items()), (std::vector<std::string>{"First", "Second"}));

  // Its top left corner is at the point of the page, in screen coordinates
  // (physical pixels, as the windowing system counts them).
  const double scale = harness().window().scale_factor();
  const auto origin = harness().window().inner_position();
  const auto shown = popup_window(harness(), main);
  ASSERT_TRUE(shown);
  // The page gives logical units: at a scale of 2, the point 200, 150 lies 400 and 300 physical
  // pixels from the content's origin. The tolerance is in physical pixels too.
  EXPECT_NEAR(shown->x, origin.x + 200 * scale, 12);
  EXPECT_NEAR(shown->y, origin.y + 150 * scale, 12);

  ASSERT_TRUE(platform::testing::activate_popup_item("second"));
  EXPECT_TRUE(harness().pump_until([&] { return eval("return window.popped;") == nlohmann::json({"second"}); }, 5s));
  // The first pop-up has to be gone before the next opens, or popup_window could report the old
  // one.
  EXPECT_TRUE(harness().pump_until([] { return platform::testing::popup_items().empty(); }, 5s));

  // Without a position it opens at the pointer.
  const int pointer_x = origin.x + static_cast<int>(400 * scale);
  const int pointer_y = origin.y + static_cast<int>(300 * scale);
  move_pointer(harness(), {pointer_x, pointer_y});
  ASSERT_EQ(eval("return await window.popupMenu.popup();"), nullptr);
  const auto at_pointer = popup_window(harness(), main);
  ASSERT_TRUE(at_pointer);
  EXPECT_NEAR(at_pointer->x, pointer_x, 12);
  EXPECT_NEAR(at_pointer->y, pointer_y, 12);
  ASSERT_TRUE(platform::testing::activate_popup_item("first"));
  // The same menu object is shown a second time and its actions still work; the list keeps the
  // earlier choice in front.
  EXPECT_TRUE(
      harness().pump_until([&] { return eval("return window.popped;") == nlohmann::json({"second", "first"}); }, 5s));
}

}  // namespace
}  // namespace nuvri::testing
