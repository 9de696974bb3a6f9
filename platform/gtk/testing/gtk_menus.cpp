// The menus and the About panel as GTK holds them, for the end-to-end tests
// (platform/testing/menus.h).
#include "platform/testing/menus.h"

#include <gtk/gtk.h>

#include "platform/gtk/gtk_menu.h"
#include "platform/gtk/gtk_window.h"

namespace nuvri::platform::testing {
namespace {

using gtk::kAcceleratorsKey;
using gtk::kIconKey;
using gtk::kIdKey;
using gtk::open_about_panel;
using gtk::open_popup_menu;

// Searches depth first and returns the first item whose kIdKey data equals `id`, or null. An item
// without a submenu passes a null shell down, which ends that branch. The id of an entry inside
// File fails on File itself, then matches in the recursive call.
GtkMenuItem* find_item(GtkWidget* shell, std::string_view id) {
  if (!shell) return nullptr;
  GList* children = gtk_container_get_children(GTK_CONTAINER(shell));
  GtkMenuItem* found = nullptr;
  for (GList* each = children; each && !found; each = each->next) {
    GtkWidget* child = GTK_WIDGET(each->data);
    const auto* child_id = static_cast<const char*>(g_object_get_data(G_OBJECT(child), kIdKey));
    if (child_id && id == child_id) {
      found = GTK_MENU_ITEM(child);
    } else if (GTK_IS_MENU_ITEM(child)) {
      found = find_item(gtk_menu_item_get_submenu(GTK_MENU_ITEM(child)), id);
    }
  }
  // The caller frees the list, while the widgets stay owned by the container, so `found` remains
  // valid afterwards.
  g_list_free(children);
  return found;
}

// Returns the widget itself or its first descendant of `type`, depth first. T must be the C struct
// that belongs to `type`, since the cast relies on that match.
template <typename T>
T* find_descendant(GtkWidget* widget, GType type) {
  if (G_TYPE_CHECK_INSTANCE_TYPE(widget, type)) return reinterpret_cast<T*>(widget);
  if (!GTK_IS_CONTAINER(widget)) return nullptr;
  GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
  T* found = nullptr;
  for (GList* each = children; each && !found; each = each->next) found = find_descendant<T>(GTK_WIDGET(each->data), type);
  g_list_free(children);
  return found;
}

// Copies a menu's children into plain values, recursing so that an item carries its submenu's
// entries; a null shell gives an empty list.
std::vector<ShownMenuItem> describe_shell(GtkWidget* shell) {
  std::vector<testing::ShownMenuItem> items;
  if (!shell) return items;
  GList* children = gtk_container_get_children(GTK_CONTAINER(shell));
  for (GList* each = children; each; each = each->next) {
    GtkWidget* child = GTK_WIDGET(each->data);
    ShownMenuItem shown;
    if (const auto* id = static_cast<const char*>(g_object_get_data(G_OBJECT(child), kIdKey))) shown.id = id;
    shown.separator = GTK_IS_SEPARATOR_MENU_ITEM(child);
    // This is the item's own flag; a disabled parent does not show up here.
    shown.enabled = gtk_widget_get_sensitive(child);
    // The label may be nested inside the item, hence the search. Its text comes back as set,
    // including any mnemonic underscore.
    if (GtkLabel* label = find_descendant<GtkLabel>(child, GTK_TYPE_LABEL)) shown.label = gtk_label_get_label(label);
    if (const auto* names = static_cast<const char*>(g_object_get_data(G_OBJECT(child), kAcceleratorsKey))) {
      shown.accelerator = names;
    }
    shown.check = GTK_IS_CHECK_MENU_ITEM(child);
    // The type is tested first so that the cast never runs on another kind of item.
    shown.checked = shown.check && gtk_check_menu_item_get_active(GTK_CHECK_MENU_ITEM(child));
    shown.has_icon = g_object_get_data(G_OBJECT(child), kIconKey) != nullptr;
    if (GTK_IS_MENU_ITEM(child)) shown.items = describe_shell(gtk_menu_item_get_submenu(GTK_MENU_ITEM(child)));
    items.push_back(std::move(shown));
  }
  g_list_free(children);
  return items;
}

}  // namespace

std::vector<ShownMenuItem> menu_bar_items(Window& window) {
  auto* shell_window = dynamic_cast<gtk::GtkShellWindow*>(&window);
  return shell_window ? describe_shell(shell_window->menu_bar()) : std::vector<ShownMenuItem>{};
}

// Emits the activation directly, without opening any menu. True means the item was found, not that
// a handler did something.
bool activate_menu_item(Window& window, std::string_view id) {
  auto* shell_window = dynamic_cast<gtk::GtkShellWindow*>(&window);
  GtkMenuItem* item = shell_window ? find_item(shell_window->menu_bar(), id) : nullptr;
  if (!item) return false;
  gtk_menu_item_activate(item);
  return true;
}

// A popup that still exists but is hidden counts as no popup.
std::vector<ShownMenuItem> popup_items() {
  if (!open_popup_menu() || !gtk_widget_get_visible(open_popup_menu())) return {};
  return describe_shell(open_popup_menu());
}

bool activate_popup_item(std::string_view id) {
  if (!open_popup_menu() || !gtk_widget_get_visible(open_popup_menu())) return false;
  GtkMenuItem* item = find_item(open_popup_menu(), id);
  if (!item) return false;
  // What a click does: the menu closes, then the item is activated.
  gtk_menu_shell_activate_item(GTK_MENU_SHELL(open_popup_menu()), GTK_WIDGET(item), TRUE);
  return true;
}

std::optional<ShownAboutPanel> about_panel() {
  if (!open_about_panel()) return std::nullopt;
  auto* dialog = GTK_ABOUT_DIALOG(open_about_panel());
  // GTK returns null for unset texts, and a std::string must not be built from null.
  const auto text = [](const char* value) { return value ? std::string(value) : std::string(); };
  ShownAboutPanel panel{
      .title = text(gtk_window_get_title(GTK_WINDOW(dialog))),
      .name = text(gtk_about_dialog_get_program_name(dialog)),
      .version = text(gtk_about_dialog_get_version(dialog)),
      .visible = gtk_widget_get_visible(open_about_panel()) != FALSE,
  };
  if (const char* copyright = gtk_about_dialog_get_copyright(dialog)) panel.copyright = copyright;
  // Only logos with four 8-bit channels are copied; any other format leaves the logo fields at
  // their defaults.
  if (GdkPixbuf* logo = gtk_about_dialog_get_logo(dialog);
      logo && gdk_pixbuf_get_n_channels(logo) == 4 && gdk_pixbuf_get_bits_per_sample(logo) == 8) {
    panel.logo_width = static_cast<std::uint32_t>(gdk_pixbuf_get_width(logo));
    panel.logo_height = static_cast<std::uint32_t>(gdk_pixbuf_get_height(logo));
    const guchar* pixels = gdk_pixbuf_read_pixels(logo);
    const auto stride = static_cast<std::size_t>(gdk_pixbuf_get_rowstride(logo));
    // Rows are copied one by one because the stride may include padding: at width 2 and stride 12,
    // two rows keep bytes 0 to 7 and 12 to 19, 16 in all.
    for (std::uint32_t row = 0; row < panel.logo_height; ++row) {
      const guchar* start = pixels + row * stride;
      panel.logo_rgba.insert(panel.logo_rgba.end(), start, start + panel.logo_width * 4);
    }
  }
  return panel;
}

void close_about_panel() {
  if (open_about_panel()) gtk_widget_destroy(open_about_panel());
}

}  // namespace nuvri::platform::testing
