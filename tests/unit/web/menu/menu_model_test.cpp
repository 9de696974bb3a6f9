// The default menu bar as a plain value: menus and items in order, texts as
// stored, shortcuts, actions, identifiers and the About panel's options.
#include <gtest/gtest.h>

#include <set>

#include "settings/app_settings.h"
#include "settings/package_identity.h"
#include "web/menu/menu_model.h"

namespace nuvri {
namespace {

// The count lives inside the lambda, which is mutable so that it can advance it. Each call to
// counter_from starts a separate count: counter_from(100) hands out "100", then "101".
MenuIdSource counter_from(int first) {
  return [next = first]() mutable { return std::to_string(next++); };
}

Accelerator cmd(std::string key) { return {.command = true, .key = std::move(key)}; }

struct Expected {
  MenuEntryKind kind;
  std::string text;
  MenuAction action;
  std::optional<Accelerator> shortcut;
};

constexpr auto separator = MenuEntryKind::separator;
constexpr auto item = MenuEntryKind::item;

// The size is asserted first because the loop indexes both lists by the same position. A failed
// assertion leaves this helper but not the test that called it, so the remaining menus are still
// compared.
void expect_items(const MenuEntry& menu, const std::vector<Expected>& expected) {
  ASSERT_EQ(menu.items.size(), expected.size()) << menu.text;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const MenuEntry& actual = menu.items[i];
    SCOPED_TRACE(menu.text + " item " + std::to_string(i));
    EXPECT_EQ(actual.kind, expected[i].kind);
    EXPECT_TRUE(actual.enabled);
    // Separators are checked for kind and enabled state only; the text, action and shortcut in
    // their rows are fillers and are not compared.
    if (expected[i].kind == separator) continue;
    EXPECT_EQ(actual.text, expected[i].text);
    EXPECT_EQ(actual.action, expected[i].action);
    EXPECT_EQ(actual.accelerator, expected[i].shortcut);
  }
}

const AboutOptions about{.name = "Quillmark Nuvri", .version = "0.1.0"};

TEST(DefaultMenu, HasTheMenusAndItemsInOrder) {
  const MenuDescription bar = default_menu("Quillmark Nuvri", "Quillmark Nuvri", about, counter_from(0));
  ASSERT_EQ(bar.items.size(), 6u);
  std::vector<std::string> titles;
  for (const MenuEntry& menu : bar.items) {
    EXPECT_EQ(menu.kind, MenuEntryKind::submenu);
    EXPECT_TRUE(menu.enabled);
    titles.push_back(menu.text);
  }
  EXPECT_EQ(titles, (std::vector<std::string>{"Quillmark Nuvri", "File", "Edit", "View", "Window", "Help"}));

  // Position is part of the check, and other tests rely on it: About is item 0, Services 2, Hide 4
  // and Quit 7. Services is a submenu among plain items, so its kind is spelled out.
  expect_items(bar.items[0], {
                                 {item, "About Quillmark Nuvri", MenuAction::about, std::nullopt},
                                 {separator, "", MenuAction::none, std::nullopt},
                                 {MenuEntryKind::submenu, "Services", MenuAction::services, std::nullopt},
                                 {separator, "", MenuAction::none, std::nullopt},
                                 {item, "Hide Quillmark Nuvri", MenuAction::hide, cmd("H")},
                                 {item, "Hide Others", MenuAction::hide_others,
                                  Accelerator{.command = true, .option = true, .key = "H"}},
                                 {separator, "", MenuAction::none, std::nullopt},
                                 {item, "Quit Quillmark Nuvri", MenuAction::quit, cmd("Q")},
                             });
  // The & is part of the stored text and marks a mnemonic position, so it is expected here
  // unchanged. The same entry appears again at the end of the Window menu.
  expect_items(bar.items[1], {{item, "C&lose Window", MenuAction::close_window, cmd("W")}});
  expect_items(bar.items[2], {
                                 {item, "Undo", MenuAction::undo, cmd("Z")},
                                 {item, "Redo", MenuAction::redo,
                                  Accelerator{.command = true, .shift = true, .key = "Z"}},
                                 {separator, "", MenuAction::none, std::nullopt},
                                 {item, "Cu&t", MenuAction::cut, cmd("X")},
                                 {item, "&Copy", MenuAction::copy, cmd("C")},
                                 {item, "Paste", MenuAction::paste, cmd("V")},
                                 {item, "Select &All", MenuAction::select_all, cmd("A")},
                             });
  expect_items(bar.items[3], {{item, "Toggle Full Screen", MenuAction::toggle_full_screen,
                               Accelerator{.command = true, .control = true, .key = "F"}}});
  expect_items(bar.items[4], {
                                 {item, "&Minimize", MenuAction::minimize, cmd("M")},
                                 {item, "Zoom", MenuAction::zoom, std::nullopt},
                                 {separator, "", MenuAction::none, std::nullopt},
                                 {item, "C&lose Window", MenuAction::close_window, cmd("W")},
                             });
  // An empty list still checks something: the size comparison fails if Help gains an item.
  expect_items(bar.items[5], {});
  // The Services submenu is the system's to fill.
  EXPECT_TRUE(bar.items[0].items[2].items.empty());
}

TEST(DefaultMenu, WindowAndHelpHaveFixedIdsAndEverythingElseCountsFromTheSource) {
  // Starting at 100 instead of 0 shows that the ids come from the source passed in and not from a
  // count of the menu's own.
  const MenuDescription bar = default_menu("Quillmark Nuvri", "Quillmark Nuvri", about, counter_from(100));
  EXPECT_EQ(bar.items[4].id, "__shell_window_menu__");
  EXPECT_EQ(bar.items[5].id, "__shell_help_menu__");

  std::vector<std::string> generated{bar.id};
  for (std::size_t i = 0; i < bar.items.size(); ++i) {
    // Window and Help, at indexes 4 and 5, have fixed ids that are not numbers, so stoi would
    // throw on them. Their items do draw from the source and are collected for all six menus.
    if (i < 4) generated.push_back(bar.items[i].id);
    for (const MenuEntry& entry : bar.items[i].items) generated.push_back(entry.id);
  }
  // Bar, four counted menus, 8 + 1 + 7 + 1 + 4 items: each from the source, once.
  ASSERT_EQ(generated.size(), 26u);
  // With 26 distinct numbers, a lowest of 100 and a highest of 125, there can be no gap: no id was
  // drawn and then thrown away. The order in which entries receive their ids is left open.
  std::set<int> numbers;
  for (const std::string& id : generated) numbers.insert(std::stoi(id));
  EXPECT_EQ(numbers.size(), generated.size());
  EXPECT_EQ(*numbers.begin(), 100);
  EXPECT_EQ(*numbers.rbegin(), 125);
}

TEST(DefaultMenu, ProcessCounterGivesFreshDecimalIds) {
  const std::string first = next_menu_id();
  const std::string second = next_menu_id();
  EXPECT_EQ(first.find_first_not_of("0123456789"), std::string::npos);
  // The difference of exactly one holds as long as nothing else in the process draws an id between
  // the two calls.
  EXPECT_EQ(std::stoull(second), std::stoull(first) + 1);
  // No source is passed here, unlike in the other tests. Two bars built from equal arguments must
  // still differ in their ids, for the bar itself and for an item inside it.
  const MenuDescription one = default_menu("A", "A", about);
  const MenuDescription two = default_menu("A", "A", about);
  EXPECT_NE(one.id, two.id);
  EXPECT_NE(one.items[0].items[0].id, two.items[0].items[0].id);
}

TEST(DefaultMenu, ItemTextsWithoutAnApplicationNameAreTrimmed) {
  const MenuDescription bar = default_menu("", "", about, counter_from(0));
  // Items 0, 4 and 7 are the ones whose text ends in the application name. With an empty name,
  // "About " would keep a trailing blank if it were not trimmed.
  const auto& app_menu = bar.items[0].items;
  EXPECT_EQ(app_menu[0].text, "About");
  EXPECT_EQ(app_menu[4].text, "Hide");
  EXPECT_EQ(app_menu[7].text, "Quit");
  // The title is the product name as given, and A is only in the items.
  EXPECT_EQ(default_menu("Quillmark Nuvri", "quillmark", about, counter_from(0)).items[0].items[7].text,
            "Quit quillmark");
}

TEST(AboutPanel, CarriesNameAndVersionAndTheCopyrightOnlyWhenSet) {
  AppSettings settings = *make_app_settings("https://app.quillmark.example");
  // The identity is built before the bundle is edited below. That works because about_options
  // takes the bundle as a separate argument, so later changes to it show up in the next call.
  const PackageIdentity package = *make_package_identity(settings);

  const AboutOptions shipped = about_options(package, settings.bundle);
  EXPECT_EQ(shipped, (AboutOptions{.name = "Quillmark Nuvri", .version = "0.1.0"}));

  settings.bundle.copyright = "© 2025 Quillmark";
  // The publisher setting is what ends up as the panel's author.
  settings.bundle.publisher = "Quillmark";
  const AboutOptions with_copyright = about_options(package, settings.bundle);
  EXPECT_EQ(with_copyright.copyright, "© 2025 Quillmark");
  EXPECT_EQ(with_copyright.author, "Quillmark");

  // The About item of the bar is what opens the panel with these options.
  const MenuDescription bar = default_menu(package.name, package.name, shipped, counter_from(0));
  EXPECT_EQ(bar.items[0].items[0].about, shipped);
}

}  // namespace
}  // namespace nuvri
