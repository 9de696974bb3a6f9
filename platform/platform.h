#pragma once
// The one interface the shell needs from a windowing system and a web engine.
// Everything here is a plain value or an abstract handle; the backends under
// platform/<toolkit>/ are the only code that sees toolkit or engine types.
//
// Threads: every member is called on the main thread, except
// EventLoop::post and the responders handed to scheme handlers, which may be
// called from any thread.
#include <chrono>
#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/menu.h"
#include "settings/window_values.h"
#include "web/bridge/http_message.h"
#include "web/bridge/page_document.h"

namespace nuvri::platform {

// The same values as in a window's settings.
using nuvri::LogicalPosition;
using nuvri::Theme;

struct LogicalSize {
  double width = 0;
  double height = 0;
};

struct PhysicalSize {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  friend bool operator==(const PhysicalSize&, const PhysicalSize&) = default;
};

struct PhysicalPosition {
  std::int32_t x = 0;
  std::int32_t y = 0;
  friend bool operator==(const PhysicalPosition&, const PhysicalPosition&) = default;
};

struct Monitor {
  std::optional<std::string> name;
  PhysicalSize size;
  PhysicalPosition position;
  double scale_factor = 1;
  // The part not taken by panels and docks, where the system reports one.
  struct Area {
    PhysicalPosition position;
    PhysicalSize size;
  };
  std::optional<Area> work_area;
};

// Raw 8-bit RGBA pixels, rows top to bottom; borrowed, not owned.
struct IconPixels {
  std::span<const std::uint8_t> rgba;
  std::uint32_t width = 0;
  std::uint32_t height = 0;
};

// What the native window takes from a window's settings.
struct WindowOptions {
  std::string label;
  std::string title;
  LogicalSize inner_size{800, 600};
  std::optional<LogicalSize> min_inner_size;
  std::optional<LogicalSize> max_inner_size;
  std::optional<LogicalPosition> position;
  bool center = false;
  bool resizable = true;
  bool decorations = true;
  bool closable = true;
  bool visible = true;
  bool focus = true;
  bool maximized = false;
  bool fullscreen = false;
  bool always_on_top = false;
  bool skip_taskbar = false;
  std::optional<IconPixels> icon;
  bool maximizable = true;
  bool minimizable = true;
};

// Answers one scheme request. Call it exactly once, from any thread; the
// backend finishes the engine's request on the main thread, at once when
// called there. Dropping it unanswered leaves the page's request pending,
// which is what the bridge wants for a call it refuses to answer.
using Responder = std::function<void(HttpResponse)>;
using nuvri::DocumentId;
using nuvri::PageDocument;
// `current_document` is the document the web view had in its main frame when
// the request arrived, as last announced by the engine (an id of 0 when none
// was yet, or the web view is gone). The request's own Origin says whether
// the call came from it.
using SchemeHandler = std::function<void(std::string_view webview_label, const PageDocument& current_document,
                                         HttpRequest request, Responder respond)>;

// A text posted by a page with window.ipc.postMessage, with the document that
// posted it as the engine reports it (not whatever the web view shows now).
using MessageHandler =
    std::function<void(std::string_view webview_label, PageDocument sender, std::string message)>;

struct SchemeRegistration {
  std::string scheme;
  SchemeHandler handler;
};

// What the web view takes from a window's settings, plus the bridge's hooks.
struct WebViewOptions {
  std::string label;
  std::string url;
  std::optional<std::string> user_agent;
  bool javascript_enabled = true;
  bool devtools = false;
  bool drag_drop = true;
  // Run at document start of every main-frame load, in this order, after the
  // backend has defined window.ipc and window.__SHELL_DOCUMENT__ (the id of
  // the document, as a string).
  std::vector<std::string> document_start_scripts;
  std::vector<SchemeRegistration> schemes;
  MessageHandler ipc_messages;
  // Called when a new document has replaced the page in the main frame (a
  // navigation or reload has committed): what the old page set up is gone.
  std::function<void()> on_document_replaced;
};

enum class WindowEventKind {
  close_requested,
  destroyed,
  focused,
  blurred,
  moved,
  resized,
  scale_factor_changed,
  theme_changed,
  // Native file drags over the web view, taken by the shell (dragDropEnabled);
  // the engine never sees them, so the page's own drop handlers get nothing.
  // One drag at a time, reported as: one drag_enter, with the paths of the
  // dragged local files (anything that is not a local file has no path, so
  // the list may be empty); a drag_over for each move after it; then exactly
  // one drag_drop (the paths again) or one drag_leave. A drop with no move
  // before it is a drag_enter then a drag_drop; a leave the toolkit reports
  // just ahead of a drop is no leave. No drag_leave without a drag_enter.
  // Positions are physical pixels from the web view's top left corner.
  drag_enter,
  drag_over,
  drag_drop,
  drag_leave,
};

struct WindowEvent {
  WindowEventKind kind;
  PhysicalPosition position;  // moved
  PhysicalSize size;          // resized
  double scale_factor = 1;    // scale_factor_changed
  Theme theme = Theme::light; // theme_changed
  std::vector<std::string> paths;  // drag_enter, drag_drop
  PhysicalPosition drag_position;  // drag_enter, drag_over, drag_drop
};

using WindowEventHandler = std::function<void(const WindowEvent&)>;

// The result of evaluating a script: the JSON text of its completion value,
// or the text of the exception it threw.
//
// The completion value comes as JSON.stringify would write it, except that
// undefined (and any value JSON has no text for) is "null". A script that
// throws, or a promise that rejects, is the error, with the exception's
// message. `on_result` is called exactly once, on the main thread, after the
// evaluating call has returned; only a web view that is gone (its window
// destroyed) answers at once, with the error "the web view is gone".
using EvaluationResult = std::expected<std::string, std::string>;

class WebView {
 public:
  virtual ~WebView() = default;
  virtual const std::string& label() const = 0;
  // Runs the script in the main frame's current document, not waiting for it;
  // nothing happens once the web view is gone.
  virtual void evaluate(std::string_view script) = 0;
  virtual void evaluate(std::string_view script, std::function<void(EvaluationResult)> on_result) = 0;
  // Runs `function_body` as the body of an async function and reports the
  // JSON text of what it returns once any promise it returns has settled.
  virtual void call_async(std::string_view function_body, std::function<void(EvaluationResult)> on_result) = 0;
  // What the web view shows now; it moves ahead of the document during a
  // navigation, so no decision about a page is made from it.
  virtual std::string url() const = 0;
  // The document now in the main frame, as last announced by the engine; an
  // id of 0 until the first one is.
  virtual const PageDocument& document() const = 0;
  // Evaluates `script` only if `document` is still the one in the main
  // frame: what was meant for a document never runs in its successor.
  virtual void evaluate_in(const PageDocument& document, std::string_view script) = 0;
  // As above, with the result; when the document is no longer there the
  // error "the document is gone" is answered at once.
  virtual void evaluate_in(const PageDocument& document, std::string_view script,
                           std::function<void(EvaluationResult)> on_result) = 0;
  // Settles a posted call: window.__SHELL_INTERNALS__.runCallback(id, value)
  // in `document` if it is still the one in the main frame, with `value` the
  // JSON text `value_json` read as JSON.parse reads it. It runs in order with
  // evaluate_in: a script evaluated before it has run when it does.
  virtual void run_callback_in(const PageDocument& document, std::uint32_t callback_id,
                               std::string_view value_json) = 0;
  virtual void load(std::string_view url) = 0;
  virtual void reload() = 0;
  virtual PhysicalPosition position() const = 0;
  virtual PhysicalSize size() const = 0;
};

class Window {
 public:
  virtual ~Window() = default;
  virtual const std::string& label() const = 0;
  virtual WebView& webview() = 0;

  virtual std::string title() const = 0;
  virtual PhysicalSize inner_size() const = 0;
  virtual PhysicalSize outer_size() const = 0;
  virtual PhysicalPosition inner_position() const = 0;
  virtual PhysicalPosition outer_position() const = 0;
  virtual double scale_factor() const = 0;
  virtual Theme theme() const = 0;
  virtual bool is_focused() const = 0;
  virtual bool is_visible() const = 0;
  virtual bool is_maximized() const = 0;
  virtual bool is_minimized() const = 0;
  virtual bool is_fullscreen() const = 0;
  virtual bool is_resizable() const = 0;
  virtual bool is_decorated() const = 0;
  virtual bool is_closable() const = 0;
  virtual bool is_always_on_top() const = 0;
  virtual std::optional<Monitor> current_monitor() const = 0;
  virtual bool is_maximizable() const = 0;
  virtual bool is_minimizable() const = 0;
  // Whether the window takes input at all.
  virtual bool is_enabled() const = 0;

  virtual void toggle_maximize() = 0;
  // Opens the web inspector of the window's web view, or closes it when open.
  virtual void toggle_devtools() = 0;
  // Asks the window to close, as its close button does (a close_requested event).
  virtual void request_close() = 0;
  // Destroys the window and its web view now (a destroyed event follows).
  virtual void destroy() = 0;

  // Menus (platform/menu.h). The window's own menu bar, shown instead of the
  // application's; a no-op where menu bars do not live in windows.
  virtual void set_menu_bar(MenuDescription menu, MenuActivationHandler on_activate) {
    (void)menu;
    (void)on_activate;
  }
  // Shows the menu as a pop-up at `position` (logical, relative to the web
  // view's top left corner), or at the pointer; false if it cannot be shown.
  virtual bool popup_menu(MenuDescription menu, std::optional<LogicalPosition> position,
                          MenuActivationHandler on_activate) {
    (void)menu;
    (void)position;
    (void)on_activate;
    return false;
  }
};

class EventLoop {
 public:
  virtual ~EventLoop() = default;
  // Runs until quit(); on_launched runs once, on the main thread, when the
  // loop has started and the application has finished launching.
  virtual void run(std::function<void()> on_launched) = 0;
  virtual void quit() = 0;
  // Runs task on the main thread, soon; callable from any thread.
  virtual void post(std::function<void()> task) = 0;
  // Whether the caller is on the main thread, where posted tasks run. Work
  // that is already there can be done at once instead of a turn later.
  virtual bool on_main_thread() const = 0;
  // Turns the loop on the main thread until done() holds or the timeout
  // passes; true when done() held. For tests and benchmarks that drive the
  // shell step by step.
  virtual bool run_until(const std::function<bool()>& done, std::chrono::milliseconds timeout) = 0;
};

class Desktop {
 public:
  virtual ~Desktop() = default;
  virtual EventLoop& event_loop() = 0;
  virtual std::expected<std::unique_ptr<Window>, std::string> create_window(
      WindowOptions window, WebViewOptions webview, WindowEventHandler on_event) = 0;
  virtual std::vector<Monitor> monitors() const = 0;
  virtual std::optional<Monitor> primary_monitor() const = 0;
  virtual PhysicalPosition cursor_position() const = 0;
};

// The name pages see as the platform ("linux", "macos").
std::string_view platform_name();

// Connects to the windowing system. Must be called on the process's main thread.
std::expected<std::unique_ptr<Desktop>, std::string> create_desktop();

}  // namespace nuvri::platform
