/*
 * Builds menus as plain values, without touching a toolkit. default_menu lays out the bar and asks
 * standard_item for the standard entries, which takes text and shortcut from two lookups keyed by
 * MenuAction. The helpers draw ids from one MenuIdSource passed by reference, so the order of
 * calls decides which entry gets which id.
 */
#include "web/menu/menu_model.h"

#include <atomic>

namespace nuvri {
namespace {

// The early return keeps npos out of the length arithmetic when the text is blank. For "Hide "
// first is 0 and last is 3, so four characters remain.
std::string trimmed(std::string text) {
  constexpr std::string_view kSpace = " \t\n\r\f\v";
  const auto first = text.find_first_not_of(kSpace);
  if (first == std::string::npos) return {};
  const auto last = text.find_last_not_of(kSpace);
  return text.substr(first, last - first + 1);
}

Accelerator cmd(std::string key) { return {.command = true, .key = std::move(key)}; }

struct StandardText {
  std::string_view text;
  bool names_app = false;  // text + " " + the application's name
};

// Texts keep their "&" markers, since display conversion happens elsewhere. `none` falls out of
// the switch and gives an empty text.
StandardText standard_text(MenuAction action) {
  switch (action) {
    case MenuAction::about: return {"About", true};
    case MenuAction::services: return {"Services"};
    case MenuAction::hide: return {"Hide", true};
    case MenuAction::hide_others: return {"Hide Others"};
    case MenuAction::show_all: return {"Show All"};
    case MenuAction::bring_all_to_front: return {"Bring All to Front"};
    case MenuAction::quit: return {"Quit", true};
    case MenuAction::close_window: return {"C&lose Window"};
    case MenuAction::undo: return {"Undo"};
    case MenuAction::redo: return {"Redo"};
    case MenuAction::cut: return {"Cu&t"};
    case MenuAction::copy: return {"&Copy"};
    case MenuAction::paste: return {"Paste"};
    case MenuAction::select_all: return {"Select &All"};
    case MenuAction::toggle_full_screen: return {"Toggle Full Screen"};
    case MenuAction::minimize: return {"&Minimize"};
    case MenuAction::zoom: return {"Zoom"};
    case MenuAction::none: break;
  }
  return {};
}

// An action that reaches the default, such as about, services or zoom, gets no shortcut at all
// rather than an empty one.
std::optional<Accelerator> standard_shortcut(MenuAction action) {
  switch (action) {
    case MenuAction::hide: return cmd("H");
    case MenuAction::hide_others: return Accelerator{.command = true, .option = true, .key = "H"};
    case MenuAction::quit: return cmd("Q");
    case MenuAction::close_window: return cmd("W");
    case MenuAction::undo: return cmd("Z");
    case MenuAction::redo: return Accelerator{.command = true, .shift = true, .key = "Z"};
    case MenuAction::cut: return cmd("X");
    case MenuAction::copy: return cmd("C");
    case MenuAction::paste: return cmd("V");
    case MenuAction::select_all: return cmd("A");
    case MenuAction::toggle_full_screen: return Accelerator{.command = true, .control = true, .key = "F"};
    case MenuAction::minimize: return cmd("M");
    default: return std::nullopt;
  }
}

// A separator uses up an id too, so adding or removing one shifts the counter ids of the entries
// built after it.
MenuEntry separator(MenuIdSource& ids) { return {.kind = MenuEntryKind::separator, .id = ids()}; }

MenuEntry submenu(std::string id, std::string text, std::vector<MenuEntry> items) {
  return {.kind = MenuEntryKind::submenu, .id = std::move(id), .text = std::move(text), .items = std::move(items)};
}

}  // namespace

std::string next_menu_id() {
  // fetch_add returns the value before the increment, so the first id is "0". Relaxed order is
  // enough because only uniqueness matters and no other data is published through the counter.
  static std::atomic<std::uint64_t> counter{0};
  return std::to_string(counter.fetch_add(1, std::memory_order_relaxed));
}

AboutOptions about_options(const PackageIdentity& package, const BundleSettings& bundle) {
  return {
      .name = package.name,
      .version = to_string(package.version),
      .copyright = bundle.copyright,
      .author = bundle.publisher,
  };
}

// With `app_name` "Notes" the hide item reads "Hide Notes"; with an empty name the joined "Hide "
// is trimmed to "Hide". Services is the one action that becomes a submenu, and its items are left
// empty here.
MenuEntry standard_item(MenuAction action, std::string_view app_name, MenuIdSource& ids) {
  const StandardText text = standard_text(action);
  MenuEntry entry{
      .kind = action == MenuAction::services ? MenuEntryKind::submenu : MenuEntryKind::item,
      .id = ids(),
      .text = text.names_app ? trimmed(std::string(text.text) + " " + std::string(app_name)) : std::string(text.text),
      .accelerator = standard_shortcut(action),
      .action = action,
  };
  return entry;
}

MenuDescription default_menu(std::string_view title, std::string_view app_name, const AboutOptions& about,
                             MenuIdSource ids) {
  MenuDescription bar{.id = ids()};
  // Captures `ids` by reference: a copy of a source that keeps its own state could hand out the
  // same id twice.
  const auto item = [&](MenuAction action) { return standard_item(action, app_name, ids); };

  // Drawn before the items, so the menu's id precedes theirs. From a counter at 0 the bar gets
  // "0", this menu "1" and About "2".
  std::string app_menu_id = ids();
  MenuEntry about_item = item(MenuAction::about);
  about_item.about = about;
  std::vector<MenuEntry> app_items;
  app_items.push_back(std::move(about_item));
  app_items.push_back(separator(ids));
  app_items.push_back(item(MenuAction::services));
  app_items.push_back(separator(ids));
  app_items.push_back(item(MenuAction::hide));
  app_items.push_back(item(MenuAction::hide_others));
  app_items.push_back(separator(ids));
  app_items.push_back(item(MenuAction::quit));
  bar.items.push_back(submenu(std::move(app_menu_id), std::string(title), std::move(app_items)));

  // Drawn in its own statement because the order in which function arguments are evaluated is
  // unspecified; inside the call below, the item could take its id first.
  std::string file_id = ids();
  bar.items.push_back(submenu(std::move(file_id), "File", {item(MenuAction::close_window)}));

  std::string edit_id = ids();
  std::vector<MenuEntry> edit_items;
  edit_items.push_back(item(MenuAction::undo));
  edit_items.push_back(item(MenuAction::redo));
  edit_items.push_back(separator(ids));
  for (MenuAction action : {MenuAction::cut, MenuAction::copy, MenuAction::paste, MenuAction::select_all}) {
    edit_items.push_back(item(action));
  }
  bar.items.push_back(submenu(std::move(edit_id), "Edit", std::move(edit_items)));

  std::string view_id = ids();
  bar.items.push_back(submenu(std::move(view_id), "View", {item(MenuAction::toggle_full_screen)}));

  std::vector<MenuEntry> window_items;
  window_items.push_back(item(MenuAction::minimize));
  window_items.push_back(item(MenuAction::zoom));
  window_items.push_back(separator(ids));
  window_items.push_back(item(MenuAction::close_window));
  // Window and Help carry fixed ids and draw none from the source, so they can be found by a known
  // name.
  bar.items.push_back(submenu(std::string(kWindowMenuId), "Window", std::move(window_items)));

  bar.items.push_back(submenu(std::string(kHelpMenuId), "Help", {}));
  return bar;
}

}  // namespace nuvri
