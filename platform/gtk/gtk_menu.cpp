// Menus on GTK: every window carries its menu bar above the web view, so the
// application's menu is shown in each window that has none of its own. The
// standard items' system actions are carried out here, on the window whose
// menu holds them; every other activation goes back through the handler.
#include <gtk/gtk.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <utility>

#include "platform/common/control_key_menus.h"
#include "platform/common/menu_filter.h"
#include "platform/common/menu_windows.h"
#include "platform/glib/gobject_ptr.h"
#include "platform/gtk/gtk_desktop.h"
#include "platform/gtk/gtk_event_loop.h"
#include "platform/gtk/gtk_menu.h"
#include "platform/gtk/gtk_window.h"
#include "platform/menu.h"
#include "web/menu/menu_text.h"

namespace nuvri::platform {
namespace gtk {
namespace {

MenuWindows<GtkShellWindow>& menu_windows() {
  static MenuWindows<GtkShellWindow> windows;
  return windows;
}

const std::vector<GtkShellWindow*>& live_windows() { return menu_windows().windows(); }

// No desktop here fills a Services menu or hides the other applications, so
// those items are left out.
constexpr DesktopMenuTraits kDesktopMenus{};

// Weak pointers, cleared by GObject when the widgets go.
GtkWidget* shown_about_panel = nullptr;
GtkWidget* shown_popup = nullptr;

// Canonical key names (web/menu/menu_accelerator.h) to GDK's key names.
constexpr std::array<std::pair<std::string_view, const char*>, 27> kNamedKeys{{
    {"Space", "space"},       {"Tab", "Tab"},           {"Enter", "Return"},
    {"Escape", "Escape"},     {"Backspace", "BackSpace"}, {"Delete", "Delete"},
    {"Insert", "Insert"},     {"Home", "Home"},         {"End", "End"},
    {"PageUp", "Page_Up"},    {"PageDown", "Page_Down"}, {"Up", "Up"},
    {"Down", "Down"},         {"Left", "Left"},         {"Right", "Right"},
    {"Plus", "plus"},         {"Minus", "minus"},       {"Equal", "equal"},
    {"Comma", "comma"},       {"Period", "period"},     {"Slash", "slash"},
    {"Backslash", "backslash"}, {"Semicolon", "semicolon"}, {"Quote", "apostrophe"},
    {"Backquote", "grave"},   {"BracketLeft", "bracketleft"}, {"BracketRight", "bracketright"},
}};

guint keyval_of(std::string_view key) {
  for (const auto& [name, gdk_name] : kNamedKeys) {
    if (name == key) return gdk_keyval_from_name(gdk_name);
  }
  if (key.size() == 1) {
    // Letters in lower case: GDK matches shortcuts on the unshifted key.
    const char c = key[0] >= 'A' && key[0] <= 'Z' ? static_cast<char>(key[0] - 'A' + 'a') : key[0];
    return gdk_unicode_to_keyval(static_cast<guint32>(static_cast<unsigned char>(c)));
  }
  return gdk_keyval_from_name(std::string(key).c_str());  // F1..F24
}

struct Shortcut {
  guint key = 0;
  GdkModifierType modifiers{};
};

Shortcut gdk_shortcut(const ControlKeyShortcut& shortcut) {
  unsigned modifiers = 0;
  if (shortcut.control) modifiers |= GDK_CONTROL_MASK;
  if (shortcut.super) modifiers |= GDK_SUPER_MASK;
  if (shortcut.alt) modifiers |= GDK_MOD1_MASK;
  if (shortcut.shift) modifiers |= GDK_SHIFT_MASK;
  return {keyval_of(shortcut.key), static_cast<GdkModifierType>(modifiers)};
}

// The shortcuts an entry answers to; the first is the one shown.
std::vector<Shortcut> shortcuts_of(const MenuEntry& entry) {
  std::vector<Shortcut> shortcuts;
  for (const ControlKeyShortcut& shortcut : control_key_shortcuts(entry)) shortcuts.push_back(gdk_shortcut(shortcut));
  return shortcuts;
}

// The system's named icons as freedesktop icon names; names without a
// counterpart show no icon.
const char* themed_icon_name(std::string_view native) {
  static constexpr std::array<std::pair<std::string_view, const char*>, 26> names{{
      {"Add", "list-add"},
      {"Remove", "list-remove"},
      {"Folder", "folder"},
      {"Home", "go-home"},
      {"Info", "dialog-information"},
      {"Caution", "dialog-warning"},
      {"GoLeft", "go-previous"},
      {"GoRight", "go-next"},
      {"Refresh", "view-refresh"},
      {"RefreshFreestanding", "view-refresh"},
      {"StopProgress", "process-stop"},
      {"StopProgressFreestanding", "process-stop"},
      {"TrashEmpty", "user-trash"},
      {"TrashFull", "user-trash-full"},
      {"User", "avatar-default"},
      {"Network", "network-workgroup"},
      {"Computer", "computer"},
      {"LockLocked", "changes-prevent"},
      {"LockUnlocked", "changes-allow"},
      {"EnterFullScreen", "view-fullscreen"},
      {"ExitFullScreen", "view-restore"},
      {"Bookmarks", "user-bookmarks"},
      {"Share", "emblem-shared"},
      {"PreferencesGeneral", "preferences-system"},
      {"ListView", "view-list"},
      {"IconView", "view-grid"},
  }};
  for (const auto& [name, themed] : names) {
    if (name == native) return themed;
  }
  return nullptr;
}

GtkWidget* icon_image(const MenuIcon& icon) {
  if (icon.native_name) {
    const char* name = themed_icon_name(*icon.native_name);
    return name ? gtk_image_new_from_icon_name(name, GTK_ICON_SIZE_MENU) : nullptr;
  }
  if (icon.width == 0 || icon.height == 0 ||
      icon.rgba.size() != static_cast<std::size_t>(icon.width) * icon.height * 4) {
    return nullptr;
  }
  const GBytesPtr bytes{g_bytes_new(icon.rgba.data(), icon.rgba.size())};
  const auto pixbuf = GObjectPtr<GdkPixbuf>::adopt(
      gdk_pixbuf_new_from_bytes(bytes.get(), GDK_COLORSPACE_RGB, TRUE, 8, static_cast<int>(icon.width),
                                static_cast<int>(icon.height), static_cast<int>(icon.width * 4)));
  int size = 16;
  gtk_icon_size_lookup(GTK_ICON_SIZE_MENU, &size, nullptr);
  const auto scaled =
      GObjectPtr<GdkPixbuf>::adopt(gdk_pixbuf_scale_simple(pixbuf.get(), size, size, GDK_INTERP_BILINEAR));
  return gtk_image_new_from_pixbuf(scaled.get());
}

void show_about_panel(GtkShellWindow* window, const AboutOptions& about) {
  if (shown_about_panel) {
    gtk_window_present(GTK_WINDOW(shown_about_panel));
    return;
  }
  GtkWidget* panel = gtk_about_dialog_new();
  shown_about_panel = panel;
  g_object_add_weak_pointer(G_OBJECT(panel), reinterpret_cast<gpointer*>(&shown_about_panel));
  auto* dialog = GTK_ABOUT_DIALOG(panel);
  if (about.name) gtk_about_dialog_set_program_name(dialog, about.name->c_str());
  if (about.version) gtk_about_dialog_set_version(dialog, about.version->c_str());
  if (about.copyright) gtk_about_dialog_set_copyright(dialog, about.copyright->c_str());
  if (about.comments) gtk_about_dialog_set_comments(dialog, about.comments->c_str());
  if (about.website) gtk_about_dialog_set_website(dialog, about.website->c_str());
  if (about.license) gtk_about_dialog_set_license(dialog, about.license->c_str());
  if (about.author) {
    const char* authors[] = {about.author->c_str(), nullptr};
    gtk_about_dialog_set_authors(dialog, authors);
  }
  // The panel's picture is the product's: the icon of the window it was
  // chosen in (the default window icon unless the window has its own).
  // Without one the toolkit would show its missing-image picture.
  if (window && window->toplevel()) {
    if (GdkPixbuf* icon = gtk_window_get_icon(GTK_WINDOW(window->toplevel()))) gtk_about_dialog_set_logo(dialog, icon);
  }
  if (window && window->toplevel()) {
    gtk_window_set_transient_for(GTK_WINDOW(panel), GTK_WINDOW(window->toplevel()));
    gtk_window_set_destroy_with_parent(GTK_WINDOW(panel), TRUE);
  }
  g_signal_connect(panel, "response", G_CALLBACK(+[](GtkDialog* self, int, gpointer) {
                     gtk_widget_destroy(GTK_WIDGET(self));
                   }),
                   nullptr);
  gtk_widget_show(panel);
}

void set_fullscreen(GtkShellWindow& window, bool on) {
  if (on) {
    gtk_window_fullscreen(GTK_WINDOW(window.toplevel()));
  } else {
    gtk_window_unfullscreen(GTK_WINDOW(window.toplevel()));
  }
}

void edit(GtkShellWindow& window, const char* command) {
  webkit_web_view_execute_editing_command(WEBKIT_WEB_VIEW(window.web_widget()), command);
}

// What a standard item does. `window` is the one whose menu it is, or null
// when that window is gone.
void perform(MenuAction action, GtkShellWindow* window, const std::optional<AboutOptions>& about) {
  switch (control_key_action_target(action)) {
    case MenuActionTarget::nothing: return;
    case MenuActionTarget::application:
      if (action == MenuAction::about) {
        show_about_panel(window, about.value_or(AboutOptions{}));
      } else {
        // The application ends here, as when the system terminates it: no
        // window is asked to close.
        quit_running_loop();
      }
      return;
    case MenuActionTarget::every_window:
      for (GtkShellWindow* each : live_windows()) {
        if (!each->toplevel()) continue;
        if (action == MenuAction::hide) {
          // No desktop here hides an application as a whole and offers a
          // way back; iconified windows stay in the task bar.
          gtk_window_iconify(GTK_WINDOW(each->toplevel()));
        } else {
          gtk_window_deiconify(GTK_WINDOW(each->toplevel()));
          gtk_window_present(GTK_WINDOW(each->toplevel()));
        }
      }
      return;
    case MenuActionTarget::window: break;
  }
  if (!window || !window->toplevel()) return;
  switch (action) {
    case MenuAction::close_window: window->request_close(); break;
    case MenuAction::minimize: gtk_window_iconify(GTK_WINDOW(window->toplevel())); break;
    case MenuAction::zoom: window->toggle_maximize(); break;
    case MenuAction::toggle_full_screen: set_fullscreen(*window, !window->is_fullscreen()); break;
    case MenuAction::undo: edit(*window, WEBKIT_EDITING_COMMAND_UNDO); break;
    case MenuAction::redo: edit(*window, WEBKIT_EDITING_COMMAND_REDO); break;
    case MenuAction::cut: edit(*window, WEBKIT_EDITING_COMMAND_CUT); break;
    case MenuAction::copy: edit(*window, WEBKIT_EDITING_COMMAND_COPY); break;
    case MenuAction::paste: edit(*window, WEBKIT_EDITING_COMMAND_PASTE); break;
    case MenuAction::select_all: edit(*window, WEBKIT_EDITING_COMMAND_SELECT_ALL); break;
    default: break;
  }
}

// What one toolkit item remembers; freed with the item's signal handler.
struct ItemBinding {
  MenuAction action = MenuAction::none;
  std::optional<AboutOptions> about;
  std::uint64_t token = 0;
  GtkShellWindow* window = nullptr;  // checked against the live windows before use
  std::string window_label;
  SharedMenuHandler on_activate;
};

void on_item_activate(GtkMenuItem* item, gpointer data) {
  const auto* binding = static_cast<const ItemBinding*>(data);
  GtkShellWindow* window = menu_windows().contains(binding->window) ? binding->window : nullptr;
  if (binding->action != MenuAction::none) {
    perform(binding->action, window, binding->about);
    return;
  }
  if (!binding->on_activate || !*binding->on_activate) return;
  const bool checked = GTK_IS_CHECK_MENU_ITEM(item) && gtk_check_menu_item_get_active(GTK_CHECK_MENU_ITEM(item));
  (*binding->on_activate)({.window_label = binding->window_label, .token = binding->token, .checked = checked});
}

void free_binding(gpointer data, GClosure*) { std::unique_ptr<ItemBinding>{static_cast<ItemBinding*>(data)}; }

struct BuildContext {
  GtkShellWindow* window = nullptr;
  GtkAccelGroup* accelerators = nullptr;
  SharedMenuHandler on_activate;
  bool on_bar = false;  // building the bar's own titles, not a menu's items
};

GtkWidget* labelled_item(const MenuEntry& entry, const std::string& text) {
  if (entry.kind == MenuEntryKind::check) return gtk_check_menu_item_new_with_mnemonic(text.c_str());
  GtkWidget* image = entry.kind == MenuEntryKind::icon && entry.icon ? icon_image(*entry.icon) : nullptr;
  if (!image) return gtk_menu_item_new_with_mnemonic(text.c_str());
  // An item with a picture: the image beside an accelerator label, as the
  // toolkit's own deprecated image item laid them out.
  GtkWidget* item = gtk_menu_item_new();
  GtkWidget* box = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 6);
  GtkWidget* label = gtk_accel_label_new("");
  gtk_label_set_text_with_mnemonic(GTK_LABEL(label), text.c_str());
  gtk_label_set_xalign(GTK_LABEL(label), 0);
  gtk_label_set_mnemonic_widget(GTK_LABEL(label), item);
  gtk_accel_label_set_accel_widget(GTK_ACCEL_LABEL(label), item);
  gtk_box_pack_start(GTK_BOX(box), image, FALSE, FALSE, 0);
  gtk_box_pack_start(GTK_BOX(box), label, TRUE, TRUE, 0);
  gtk_container_add(GTK_CONTAINER(item), box);
  g_object_set_data(G_OBJECT(item), kIconKey, GINT_TO_POINTER(1));
  return item;
}

void append_entries(GtkMenuShell* shell, const std::vector<MenuEntry>& entries, const BuildContext& context);

GtkWidget* build_entry(const MenuEntry& entry, const BuildContext& context) {
  if (entry.kind == MenuEntryKind::separator) {
    GtkWidget* separator = gtk_separator_menu_item_new();
    g_object_set_data_full(G_OBJECT(separator), kIdKey, g_strdup(entry.id.c_str()), g_free);
    return separator;
  }
  GtkWidget* item = labelled_item(entry, underscore_mnemonic(context.on_bar ? bar_title(entry.text) : entry.text));
  g_object_set_data_full(G_OBJECT(item), kIdKey, g_strdup(entry.id.c_str()), g_free);
  gtk_widget_set_sensitive(item, entry.enabled);

  if (entry.kind == MenuEntryKind::submenu) {
    GtkWidget* submenu = gtk_menu_new();
    gtk_menu_set_accel_group(GTK_MENU(submenu), context.accelerators);
    BuildContext inner = context;
    inner.on_bar = false;
    append_entries(GTK_MENU_SHELL(submenu), entry.items, inner);
    gtk_menu_item_set_submenu(GTK_MENU_ITEM(item), submenu);
    return item;
  }

  // Set before the handler is connected, so building reports nothing.
  if (entry.kind == MenuEntryKind::check) gtk_check_menu_item_set_active(GTK_CHECK_MENU_ITEM(item), entry.checked);

  std::string accelerator_names;
  bool first = true;
  for (const Shortcut& shortcut : shortcuts_of(entry)) {
    if (shortcut.key == 0 || !gtk_accelerator_valid(shortcut.key, shortcut.modifiers)) continue;
    gtk_widget_add_accelerator(item, "activate", context.accelerators, shortcut.key, shortcut.modifiers,
                               first ? GTK_ACCEL_VISIBLE : GtkAccelFlags{});
    first = false;
    GCharPtr name{gtk_accelerator_name(shortcut.key, shortcut.modifiers)};
    if (!accelerator_names.empty()) accelerator_names += ",";
    accelerator_names += name.get();
  }
  g_object_set_data_full(G_OBJECT(item), kAcceleratorsKey, g_strdup(accelerator_names.c_str()), g_free);

  // The item owns its binding: free_binding runs when the handler goes.
  auto binding = std::make_unique<ItemBinding>(ItemBinding{
      .action = entry.action,
      .about = entry.about,
      .token = entry.token,
      .window = context.window,
      .window_label = context.window ? context.window->label() : std::string(),
      .on_activate = context.on_activate,
  });
  g_signal_connect_data(item, "activate", G_CALLBACK(on_item_activate), binding.release(), free_binding,
                        GConnectFlags{});
  return item;
}

void append_entries(GtkMenuShell* shell, const std::vector<MenuEntry>& entries, const BuildContext& context) {
  for (const MenuEntry* entry : shown_entries(entries, kDesktopMenus, context.on_bar)) {
    gtk_menu_shell_append(shell, build_entry(*entry, context));
  }
}

// A press "now" for popping up from a command, which has no input event of
// its own: the toolkit takes the seat to grab from the event.
GdkEvent* synthetic_press(GdkWindow* window) {
  GdkSeat* seat = gdk_display_get_default_seat(gdk_window_get_display(window));
  GdkDevice* pointer = seat ? gdk_seat_get_pointer(seat) : nullptr;
  GdkEvent* event = gdk_event_new(GDK_BUTTON_PRESS);
  event->button.window = GDK_WINDOW(g_object_ref(window));
  event->button.send_event = TRUE;
  event->button.time = GDK_CURRENT_TIME;
  event->button.button = GDK_BUTTON_SECONDARY;
  if (pointer) gdk_event_set_device(event, pointer);
  return event;
}

gboolean destroy_popup(gpointer data) {
  auto** weak = static_cast<GtkWidget**>(data);
  if (GtkWidget* menu = *weak) {
    g_object_remove_weak_pointer(G_OBJECT(menu), reinterpret_cast<gpointer*>(weak));
    gtk_widget_destroy(menu);
  }
  g_free(weak);
  return G_SOURCE_REMOVE;
}

void on_popup_deactivate(GtkMenuShell* menu, gpointer) {
  // The chosen item is activated after the menu closes, within this turn of
  // the loop: destroy the menu on a later one.
  auto** weak = g_new0(GtkWidget*, 1);
  *weak = GTK_WIDGET(menu);
  g_object_add_weak_pointer(G_OBJECT(menu), reinterpret_cast<gpointer*>(weak));
  g_idle_add(destroy_popup, weak);
}

}  // namespace

GtkWidget* open_popup_menu() { return shown_popup; }
GtkWidget* open_about_panel() { return shown_about_panel; }

int GtkShellWindow::menu_bar_height() const {
  if (!menu_bar_ || !gtk_widget_get_visible(menu_bar_)) return 0;
  const int allocated = gtk_widget_get_allocated_height(menu_bar_);
  if (allocated > 1) return allocated;
  int minimum = 0;
  int natural = 0;
  gtk_widget_get_preferred_height(menu_bar_, &minimum, &natural);
  return natural;
}

void GtkShellWindow::show_menu_bar(const MenuDescription& menu, SharedMenuHandler on_activate) {
  if (!window_ || !box_) return;
  const int height_before = menu_bar_height();
  if (accelerators_) gtk_window_remove_accel_group(GTK_WINDOW(window_), accelerators_);
  accelerators_ = nullptr;
  if (menu_bar_) gtk_widget_destroy(menu_bar_);
  menu_bar_ = nullptr;
  if (!menu.items.empty()) {
    menu_bar_ = gtk_menu_bar_new();
    // The bar holds its shortcuts' group: the labels in its menus look the
    // group up until they are gone, which is when the bar is.
    accelerators_ = gtk_accel_group_new();
    g_object_set_data_full(G_OBJECT(menu_bar_), "nuvri-menu-accelerator-group", accelerators_, g_object_unref);
    gtk_window_add_accel_group(GTK_WINDOW(window_), accelerators_);
    append_entries(GTK_MENU_SHELL(menu_bar_), menu.items,
                   {.window = this, .accelerators = accelerators_, .on_activate = std::move(on_activate), .on_bar = true});
    gtk_box_pack_start(GTK_BOX(box_), menu_bar_, FALSE, FALSE, 0);
    gtk_widget_show_all(menu_bar_);
  }
  // The web view keeps its size: the window grows or shrinks by the bar.
  const int change = menu_bar_height() - height_before;
  if (change == 0) return;
  limit_content_size();
  GtkWindow* window = GTK_WINDOW(window_);
  int width = 0;
  int height = 0;
  if (gtk_widget_get_realized(window_)) {
    gtk_window_get_size(window, &width, &height);
    gtk_window_resize(window, width, std::max(1, height + change));
  } else {
    gtk_window_get_default_size(window, &width, &height);
    if (height > 0) gtk_window_set_default_size(window, width, height + change);
  }
}

void GtkShellWindow::set_menu_bar(MenuDescription menu, MenuActivationHandler on_activate) {
  own_menu_bar_ = true;
  show_menu_bar(menu, std::make_shared<const MenuActivationHandler>(std::move(on_activate)));
}

void GtkShellWindow::show_application_menu() {
  menu_windows().add(this);
  if (own_menu_bar_) return;
  if (const auto& application = menu_windows().application_menu()) {
    show_menu_bar(application->menu, application->on_activate);
  }
}

void GtkShellWindow::forget_menus() {
  menu_windows().remove(this);
  if (accelerators_ && window_) gtk_window_remove_accel_group(GTK_WINDOW(window_), accelerators_);
  accelerators_ = nullptr;  // the bar's own, gone with it
}

bool GtkShellWindow::popup_menu(MenuDescription menu, std::optional<LogicalPosition> position,
                                MenuActivationHandler on_activate) {
  if (!window_ || !gtk_widget_get_realized(window_)) return false;
  GdkWindow* surface = gtk_widget_get_window(window_);
  GdkRectangle at{0, 0, 1, 1};
  if (position) {
    gtk_widget_translate_coordinates(web_widget(), window_, static_cast<int>(std::lround(position->x)),
                                     static_cast<int>(std::lround(position->y)), &at.x, &at.y);
  } else {
    GdkSeat* seat = gdk_display_get_default_seat(gdk_window_get_display(surface));
    if (GdkDevice* pointer = seat ? gdk_seat_get_pointer(seat) : nullptr) {
      gdk_window_get_device_position(surface, pointer, &at.x, &at.y, nullptr);
    }
  }

  // Shortcuts are shown but not active: the group belongs to no window.
  GtkAccelGroup* accelerators = gtk_accel_group_new();
  GtkWidget* popup = gtk_menu_new();
  gtk_menu_set_accel_group(GTK_MENU(popup), accelerators);
  append_entries(GTK_MENU_SHELL(popup), menu.items,
                 {.window = this,
                  .accelerators = accelerators,
                  .on_activate = std::make_shared<const MenuActivationHandler>(std::move(on_activate))});
  g_object_set_data_full(G_OBJECT(popup), "nuvri-menu-accelerator-group", accelerators, g_object_unref);
  gtk_widget_show_all(popup);
  gtk_menu_attach_to_widget(GTK_MENU(popup), window_, nullptr);
  g_signal_connect(popup, "deactivate", G_CALLBACK(on_popup_deactivate), nullptr);

  if (shown_popup) g_object_remove_weak_pointer(G_OBJECT(shown_popup), reinterpret_cast<gpointer*>(&shown_popup));
  shown_popup = popup;
  g_object_add_weak_pointer(G_OBJECT(popup), reinterpret_cast<gpointer*>(&shown_popup));

  GdkEvent* trigger = synthetic_press(surface);
  gtk_menu_popup_at_rect(GTK_MENU(popup), surface, &at, GDK_GRAVITY_NORTH_WEST, GDK_GRAVITY_NORTH_WEST, trigger);
  gdk_event_free(trigger);
  return true;
}

}  // namespace gtk

void set_application_menu(MenuDescription menu, MenuActivationHandler on_activate) {
  gtk::menu_windows().set_application_menu(std::move(menu), std::move(on_activate));
  for (gtk::GtkShellWindow* window : gtk::live_windows()) window->show_application_menu();
}

void clear_application_menu() { gtk::menu_windows().clear_application_menu(); }

std::string application_name() {
  const char* name = g_get_application_name();
  return name ? name : "";
}

void set_application_name(std::string_view name) {
  // GLib takes the name once per process and complains about a second one.
  static bool named = false;
  if (named) return;
  named = true;
  const std::string text(name);
  g_set_application_name(text.c_str());
}

void activate_application() {
  // An X11 desktop has no activation of an application apart from its
  // windows: the first window is presented and focused as it is created.
}

}  // namespace nuvri::platform
