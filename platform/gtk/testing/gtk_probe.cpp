// The GTK side of the probe: the web view on the screen, the dialogs GTK
// and WebKitGTK show in this process, and the engine's capture stand-ins.
#include "platform/testing/probe.h"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include "platform/glib/gobject_ptr.h"
#include "platform/gtk/gtk_webview.h"

namespace nuvri::platform::testing {
namespace {

// The visible toplevel of this process's toolkit of the given type, if any.
GtkWindow* visible_toplevel_of_type(GType type) {
  // The loop does not stop at a match, so with several visible windows of the type the last one
  // listed is returned.
  GtkWindow* found = nullptr;
  GList* toplevels = gtk_window_list_toplevels();
  for (GList* item = toplevels; item; item = item->next) {
    GtkWindow* window = GTK_WINDOW(item->data);
    if (G_TYPE_CHECK_INSTANCE_TYPE(window, type) && gtk_widget_get_visible(GTK_WIDGET(window))) found = window;
  }
  // Only the list belongs to the caller. The windows remain GTK's, so the returned pointer is
  // borrowed and must not be released.
  g_list_free(toplevels);
  return found;
}

// Casting to a reference throws std::bad_cast if the web view is not the GTK one, instead of
// yielding a null pointer.
GtkWidget* widget_of(WebView& webview) { return dynamic_cast<gtk::GtkWebView&>(webview).widget(); }

}  // namespace

// Adds the view's offset inside its toplevel to the toplevel's origin on the screen, then turns
// GTK's logical units into device pixels. With an origin of (100, 50), an offset of (0, 30) and a
// scale of 2, the result is (200, 160).
ScreenPoint webview_screen_origin(Window& window) {
  GtkWidget* view = widget_of(window.webview());
  GtkWidget* toplevel = gtk_widget_get_toplevel(view);
  int in_window_x = 0;
  int in_window_y = 0;
  gtk_widget_translate_coordinates(view, toplevel, 0, 0, &in_window_x, &in_window_y);
  int x = 0;
  int y = 0;
  gdk_window_get_origin(gtk_widget_get_window(toplevel), &x, &y);
  const int scale = gtk_widget_get_scale_factor(view);
  return {(x + in_window_x) * scale, (y + in_window_y) * scale};
}

// The type check accepts derived types, so file choosers and message dialogs count too.
bool any_dialog_visible() { return visible_toplevel_of_type(GTK_TYPE_DIALOG) != nullptr; }

std::optional<FileChooserShown> visible_file_chooser() {
  GtkWindow* dialog = visible_toplevel_of_type(GTK_TYPE_FILE_CHOOSER_DIALOG);
  if (!dialog) return std::nullopt;
  GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
  // opens_files is true for the open action alone; a chooser that saves or picks a folder reports
  // false.
  return FileChooserShown{
      .opens_files = gtk_file_chooser_get_action(chooser) == GTK_FILE_CHOOSER_ACTION_OPEN,
      .select_multiple = gtk_file_chooser_get_select_multiple(chooser) != FALSE,
      .modal = gtk_window_get_modal(dialog) != FALSE,
      .has_parent = gtk_window_get_transient_for(dialog) != nullptr,
  };
}

bool select_in_file_chooser(const std::filesystem::path& file) {
  GtkWindow* dialog = visible_toplevel_of_type(GTK_TYPE_FILE_CHOOSER_DIALOG);
  // The chooser keeps the selection of a folder it has not listed yet and
  // applies it once the listing is in.
  return dialog && gtk_file_chooser_select_filename(GTK_FILE_CHOOSER(dialog), file.c_str());
}

// Takes two steps over separate calls. While the chooser shows another folder, a call only
// switches to the right one and returns whether that was accepted; a later call, finding the
// folder current, selects everything. So true does not yet mean that files are selected, which
// file_chooser_selection() can tell.
bool select_all_in_file_chooser(const std::filesystem::path& folder) {
  GtkWindow* dialog = visible_toplevel_of_type(GTK_TYPE_FILE_CHOOSER_DIALOG);
  if (!dialog) return false;
  GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
  const gtk::GCharPtr current{gtk_file_chooser_get_current_folder(chooser)};
  if (!current || folder != std::filesystem::path(current.get())) {
    return gtk_file_chooser_set_current_folder(chooser, folder.c_str());
  }
  gtk_file_chooser_select_all(chooser);
  return true;
}

std::vector<std::filesystem::path> file_chooser_selection() {
  std::vector<std::filesystem::path> selected;
  GtkWindow* dialog = visible_toplevel_of_type(GTK_TYPE_FILE_CHOOSER_DIALOG);
  if (!dialog) return selected;
  GSList* names = gtk_file_chooser_get_filenames(GTK_FILE_CHOOSER(dialog));
  for (GSList* item = names; item; item = item->next) {
    // Each name is owned by the caller and freed at the end of its turn; the list's own nodes are
    // freed separately after the loop.
    const gtk::GCharPtr name{static_cast<char*>(item->data)};
    if (name) selected.emplace_back(name.get());
  }
  g_slist_free(names);
  return selected;
}

bool press_file_chooser_open() {
  GtkWindow* dialog = visible_toplevel_of_type(GTK_TYPE_FILE_CHOOSER_DIALOG);
  if (!dialog) return false;
  // The button is found by its response, not its label, so translation does not matter. Clicking
  // it takes the path a user's click would.
  GtkWidget* open = gtk_dialog_get_widget_for_response(GTK_DIALOG(dialog), GTK_RESPONSE_ACCEPT);
  if (!open || !GTK_IS_BUTTON(open)) return false;
  gtk_button_clicked(GTK_BUTTON(open));
  return true;
}

std::optional<MessageDialogShown> visible_message_dialog() {
  GtkWindow* dialog = visible_toplevel_of_type(GTK_TYPE_MESSAGE_DIALOG);
  if (!dialog) return std::nullopt;
  gchar* text = nullptr;
  g_object_get(dialog, "text", &text, nullptr);
  // g_object_get hands out a copy of the text, which this frees when the function returns.
  const gtk::GCharPtr owned{text};
  return MessageDialogShown{.text = text ? text : "", .modal = gtk_window_get_modal(dialog) != FALSE};
}

std::expected<void, std::string> use_stand_in_capture_devices(WebView& webview) {
  WebKitWebView* view = WEBKIT_WEB_VIEW(widget_of(webview));
  // Makes WebKit offer mock capture devices, so capture can be tested on a machine without a
  // camera or microphone.
  webkit_settings_set_enable_mock_capture_devices(webkit_web_view_get_settings(view), TRUE);
  return {};
}

}  // namespace nuvri::platform::testing
