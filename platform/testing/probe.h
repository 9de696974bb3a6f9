#pragma once
// What the end-to-end tests ask of the desktop directly, beside the platform
// interface: where the web view really is on the screen, which of this
// process's windows and dialogs are showing and how they are set up, real
// pointer and keyboard input, a file drag from another application, and the
// engine's stand-in capture devices. Each backend implements it under
// platform/<backend>/testing/; the header names no toolkit type, so the
// tests that use it run on every backend.
//
// Threads: main thread only. Whatever waits for the windowing system turns
// the event loop it is given meanwhile, since the shell has to answer the
// windowing system while the input happens.
#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

namespace nuvri::platform::testing {

// A point on the screen in the space of Window::inner_position: physical
// pixels from the top left corner of the primary screen.
struct ScreenPoint {
  int x = 0;
  int y = 0;
};

struct ScreenRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

// Where the web view's top-left corner is on the screen, measured by the
// toolkit itself, whatever else the window holds (a menu bar).
ScreenPoint webview_screen_origin(Window& window);

// The size of the primary screen, in the units of ScreenPoint.
ScreenRect primary_screen();

// ---- Windows of this process, as the windowing system shows them ----

// A window on the screen: the shell's own, a dialog, a panel or an open
// pop-up menu. `handle` names it for the calls below while it exists.
struct ShownWindow {
  std::uintptr_t handle = 0;
  std::string title;
  ScreenRect frame;  // its content area
};

// The windows of this process that are on the screen now (not hidden, not
// minimised away from it), in no particular order.
std::vector<ShownWindow> shown_windows();
// Raises the window and gives it the keyboard focus, as a click on it would;
// returns once the windowing system has done so (false if it did not).
bool activate(EventLoop& loop, const ShownWindow& window);
// Whether the keyboard focus is in this window.
bool has_keyboard_focus(const ShownWindow& window);
// Asks the window to close, as its close button does.
void press_close_button(const ShownWindow& window);

// ---- Real input, through the windowing system ----

enum class PointerButton { primary = 1, middle = 2, secondary = 3 };

// Moves the pointer and returns once the windowing system has it there.
void move_pointer(EventLoop& loop, ScreenPoint to);
void press_button(EventLoop& loop, PointerButton button = PointerButton::primary);
void release_button(EventLoop& loop, PointerButton button = PointerButton::primary);

// Clicks where the pointer is: `count` clicks `gap` apart (2 is a double
// click), with the keys of `held` pressed around them ("shift", "ctrl").
struct Click {
  PointerButton button = PointerButton::primary;
  std::vector<std::string> held;
  int count = 1;
  std::chrono::milliseconds gap{80};
};
void click(EventLoop& loop, const Click& how = {});

// Types key chords into whatever has the keyboard focus, one after another,
// as a keyboard would. A chord is modifiers and one key joined by "+":
// "primary+w", "primary+shift+z", "ctrl+super+f", "alt+d", "F11", "Escape".
// "primary" is the modifier of the desktop's standard shortcuts (Control
// here, Command on macOS); "ctrl", "shift", "alt" and "super" are those keys
// (on macOS "alt" is Option and "super" is Command). Keys are named as X11
// names them: letters, "F1".."F12", "Escape", "Return", "Tab", "Up", ...
void press_keys(EventLoop& loop, const std::vector<std::string>& chords);

// ---- A file drag from another application ----

// A stand-in for a file manager: a window outside the shell's windows from
// which the pointer picks up the given files (press on `pick_up_point`, move
// while pressed) and drags them, as from a real file manager.
class FileDragSource {
 public:
  virtual ~FileDragSource() = default;
  virtual ScreenPoint pick_up_point() const = 0;
};
// Opens the source and returns once it is on the screen.
std::expected<std::unique_ptr<FileDragSource>, std::string> open_file_drag_source(
    EventLoop& loop, const std::vector<std::filesystem::path>& files);

// ---- Dialogs this process shows ----

// Whether any dialog of this process is showing.
bool any_dialog_visible();

struct FileChooserShown {
  bool opens_files = false;  // the "open" action, not save or folder choice
  bool select_multiple = false;
  bool modal = false;
  bool has_parent = false;  // transient for (or a sheet of) a window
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

// ---- The engine ----

// The engine's content processes that serve this process's web views, to
// end them as a crash would. The error says why an engine does not let an
// application find them; tests that need them skip then.
std::expected<std::vector<pid_t>, std::string> engine_content_processes();

// Lets the web view's pages use the engine's stand-in camera and microphone
// (a machine without either otherwise fails every capture request). The
// error says why an engine has none; tests that need them skip then.
std::expected<void, std::string> use_stand_in_capture_devices(WebView& webview);

}  // namespace nuvri::platform::testing
