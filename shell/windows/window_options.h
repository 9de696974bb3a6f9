#pragma once
// How a window's settings split into what the native window takes and what
// its web view takes.
#include "platform/platform.h"
#include "settings/window_settings.h"

namespace nuvri {

struct AppContext;
class ShellState;

platform::WindowOptions window_options(const WindowSettings& settings, const AppContext& context);
platform::WebViewOptions webview_options(const WindowSettings& settings, ShellState& shell);

// The address a web view starts at: external and application-scheme URLs as
// they are, a path of the embedded page set under the local scheme's root.
std::string start_url_text(const WindowSettings& settings);

}  // namespace nuvri
