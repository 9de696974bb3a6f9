#pragma once
// What a web view does with what a page asks of its browser beyond showing
// itself. The same for every page, for the life of the view; nothing is kept
// between requests. Each backend reads the engine's request into these
// values and carries out the answer.
#include <optional>
#include <string>
#include <string_view>

namespace nuvri::platform {

class WebView;

// The engine's own two answers to a policy question.
enum class PolicyAnswer { use, ignore };

// A navigation of the main frame, as far as the answer depends on it.
struct NavigationRequest {
  bool link_click = false;
  // Control, Shift, Meta or Super (Command) held.
  bool modified = false;
  // 1 primary, 2 middle, 3 secondary; 0 when no mouse was involved.
  unsigned mouse_button = 0;
};

// Pages may go anywhere: each new page is judged by its own origin when it
// calls the bridge. Only a modified or middle click on a link is held back:
// that is how a user asks for the link in a new window, the shell opens
// none, and it must not turn into an ordinary navigation either.
PolicyAnswer decide_navigation(const NavigationRequest& request);

// No page opens a window: ignoring the request makes window.open return null.
PolicyAnswer decide_new_window();

// A response about to replace the page.
struct ResponseRequest {
  // Whether the engine can display the response's type.
  bool displayable = false;
  // The disposition type of its Content-Disposition header, if it has one.
  std::optional<std::string_view> disposition;
};

// Only what the view can show is shown. Everything else (an attachment, a
// type the engine cannot display) is ignored rather than used: using it would
// either start a download or fail the load and put the engine's error text in
// place of the page, and the page that was there is meant to stay.
PolicyAnswer decide_response(const ResponseRequest& response);

// Nothing is ever saved: whatever the engine still turns into a download (a
// link with the download attribute is one) is cancelled before it has a
// destination, so no file is created.
PolicyAnswer decide_download();

// A print the engine asks for on a page's behalf (window.print of any frame,
// however the page got hold of the function): nothing is printed and no
// print dialog opens. The engine's request carries no caller the access
// table could judge; a page that is to print asks the web view service,
// whose command the table decides like any other.
PolicyAnswer decide_print();

// Whether pages may show an element in full screen (the Fullscreen API). They
// may not: a page would fill the screen, which the window service does not
// let a remote page do. Off is also the engine's own default on macOS.
PolicyAnswer decide_element_full_screen();

enum class ScriptDialogKind { alert, confirm, prompt, before_unload };

// How a page's script dialog is answered. Nothing is ever shown: alert
// returns as if OK was pressed, confirm is left unconfirmed (false) and
// prompt gets no text (null). A before-unload question is answered "leave",
// since the shell lets every navigation go ahead.
struct ScriptDialogAnswer {
  // For confirm dialogs (before-unload included): the answer to set.
  std::optional<bool> confirmed;
};

ScriptDialogAnswer answer_script_dialog(ScriptDialogKind kind);

// A page's request to capture from the user's devices.
struct CaptureRequest {
  bool camera = false;
  bool microphone = false;
  // The screen or a window, which no page of this program asks for.
  bool display = false;
};

enum class CaptureAnswer {
  // The user decides, asked by the engine's own permission prompt where it
  // has one (it names the asking origin), else by the backend's; nothing is
  // granted without an answer.
  ask_user,
  // Not the shell's question: the engine's own handling.
  engine_default,
};

CaptureAnswer decide_media_capture(const CaptureRequest& request);

// "scheme://host[:port]" of a page's URL, as the user would recognise it in
// a prompt; "This page" when the URL has no host to show.
std::string origin_of(std::string_view page_url);

// The origin a prompt for the page in `webview` names: that of the document
// the view last reported, the one that asks, never that of the view's URL,
// which moves ahead of the document while a navigation is under way.
std::string asking_origin(const WebView& webview);

}  // namespace nuvri::platform
