#pragma once
// What the end-to-end tests ask of the toolkit directly, without going
// through the platform interface: where the web view really is on the
// screen, which of this process's dialogs are showing and how they are set
// up, and the engine's stand-in capture devices. The header names no
// toolkit type, so the tests stay toolkit-free.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace nuvri::platform::testing {

// A point on the screen, in physical pixels.
struct ScreenPoint {
  int x = 0;
  int y = 0;
};

// Where the web view's top-left corner is on the screen, measured by the
// toolkit itself, whatever else the window holds (a menu bar).
ScreenPoint webview_screen_origin(Window& window);

// Whether any dialog of this process is showing.
bool any_dialog_visible();

struct FileChooserShown {
  bool opens_files = false;  // the "open" action, not save or folder choice
  bool select_multiple = false;
  bool modal = false;
  bool has_parent = false;  // transient for a window
};
// The file chooser dialog this process shows, if any.
std::optional<FileChooserShown> visible_file_chooser();
// Selects this file in the shown file chooser, as clicking it in its list
// would. It lists the file's folder first, in the background, so the
// selection appears later (file_chooser_selection); false if none is showing.
bool select_in_file_chooser(const std::filesystem::path& file);
// Opens this folder in the shown file chooser if it is not open yet, and
// otherwise selects everything listed in it so far; false if none is showing.
bool select_all_in_file_chooser(const std::filesystem::path& folder);
// The files the shown file chooser has selected: what its Open button would
// answer with. Empty if none is showing.
std::vector<std::filesystem::path> file_chooser_selection();
// Presses the shown file chooser's Open button; false if none is showing.
bool press_file_chooser_open();

struct MessageDialogShown {
  std::string text;
  bool modal = false;
};
// The message dialog this process shows, if any.
std::optional<MessageDialogShown> visible_message_dialog();

// Lets the web view's pages use the engine's stand-in camera and microphone
// (a machine without either otherwise fails every capture request).
void use_mock_capture_devices(WebView& webview);

}  // namespace nuvri::platform::testing
