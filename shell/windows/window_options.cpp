/*
 * Translates one window's settings into the options for the native window and for the web view
 * inside it. The window half is mostly a copy with a few derived values. The web view half also
 * draws on the shell for page scripts, the message handler and the two URL schemes the page can
 * load from. Both take their label from the same settings, which is how a web view is matched to
 * its window later. The local scheme's handler refers to the shell by reference, so the shell must
 * outlive the web views built from these options.
 */
#include "shell/windows/window_options.h"

#include "shell/runtime/app_context.h"
#include "shell/bridge/bridge.h"
#include "shell/runtime/shell_state.h"
#include "web/assets/local_scheme.h"
#include "web/scripts/page_scripts.h"

namespace nuvri {
namespace {

// Merges several lambdas into one callable, so std::visit picks the one that fits the type held.
// An alternative that no lambda accepts fails to compile instead of being missed at run time.
template <typename... Ts>
struct Overloaded : Ts... {
  using Ts::operator()...;
};
// Apple's clang does not deduce an aggregate's template arguments by itself.
template <typename... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;

// With neither side set there is no size at all; a width of 400 alone gives {400, 0}, the 0
// standing for the unset side.
std::optional<platform::LogicalSize> size_if(const std::optional<double>& width, const std::optional<double>& height) {
  if (!width && !height) return std::nullopt;
  // An unset side has no limit of its own.
  return platform::LogicalSize{width.value_or(0), height.value_or(0)};
}

}  // namespace

std::string start_url_text(const WindowSettings& settings) {
  return std::visit(Overloaded{
                        [](const EmbeddedPagePath& page) {
                          const std::string_view path = page.path;
                          // The slash is added only when the path lacks one, so "index.html" and
                          // "/index.html" give the same address, and an empty path gives the root
                          // followed by "/".
                          return std::string(kLocalSchemeRoot) + (path.starts_with('/') ? "" : "/") + page.path;
                        },
                        [](const ExternalUrl& external) { return external.url.text(); },
                        [](const AppSchemeUrl& app) { return app.url.text(); },
                    },
                    settings.url);
}

platform::WindowOptions window_options(const WindowSettings& settings, const AppContext& context) {
  // Designated initialisers have to follow the order in which WindowOptions declares its members,
  // so a new one must go in its declared place.
  platform::WindowOptions options{
      .label = settings.label,
      .title = settings.title,
      .inner_size = {settings.width, settings.height},
      .min_inner_size = size_if(settings.minWidth, settings.minHeight),
      .max_inner_size = size_if(settings.maxWidth, settings.maxHeight),
      .position = std::nullopt,
      .center = settings.center,
      .resizable = settings.resizable,
      .decorations = settings.decorations,
      .closable = settings.closable,
      .visible = settings.visible,
      .focus = settings.focus,
      .maximized = settings.maximized,
      .fullscreen = settings.fullscreen,
      .always_on_top = settings.alwaysOnTop,
      .skip_taskbar = settings.skipTaskbar,
      .icon = platform::IconPixels{context.default_window_icon.rgba, context.default_window_icon.width,
                                   context.default_window_icon.height},
  };
  // A position needs both coordinates; with only x or only y set it stays empty and the lone value
  // is ignored.
  if (settings.x && settings.y) options.position = platform::LogicalPosition{*settings.x, *settings.y};
  options.maximizable = settings.maximizable;
  options.minimizable = settings.minimizable;
  return options;
}

platform::WebViewOptions webview_options(const WindowSettings& settings, ShellState& shell) {
  // Used twice: as the address to open and, further down, as the source of the origin the local
  // scheme allows.
  const std::string start_url = start_url_text(settings);
  platform::WebViewOptions options{
      .label = std::string(WindowRegistry::webview_label_of(settings.label)),
      .url = start_url,
      .user_agent = settings.userAgent,
      .javascript_enabled = !settings.javascriptDisabled,
      .devtools = settings.devtools.value_or(false),
      .drag_drop = settings.dragDropEnabled,
      .document_start_scripts = {},
      .schemes = {},
      .ipc_messages = ipc_message_handler(shell),
  };
  const AppSettings& app = shell.context().settings;
  const std::vector<std::string> service_scripts = shell.service_page_scripts();
  // Assembled after options exists because the web view's label is read from it. The prototype
  // freeze and the global scripts come from application-wide settings, so they are the same for
  // every window, unlike the labels.
  options.document_start_scripts = assemble_document_start_scripts({
      .transport_script = shell.transport_script(),
      .window_label = settings.label,
      .webview_label = options.label,
      .freeze_prototype = app.application.security.freezeObjectPrototype,
      .service_scripts = service_scripts,
      .global_page_scripts_enabled = app.application.globalPageScripts,
      .global_page_scripts = shell.context().global_page_scripts,
      .webview_scripts = {},
  });
  // Calls from the page have two routes into the shell, this scheme and the posted messages
  // handled above; the page falls back to posting when the scheme fails.
  options.schemes.push_back(platform::SchemeRegistration{
      .scheme = std::string(kIpcScheme),
      .handler = ipc_scheme_handler(shell),
  });
  // The local scheme answers with the origin of this web view's start page,
  // so that page may fetch the embedded assets.
  options.schemes.push_back(platform::SchemeRegistration{
      .scheme = std::string(kLocalScheme),
      .handler = [&shell, allow_origin = access_control_origin_of(start_url)](
                     std::string_view, const platform::PageDocument&, HttpRequest request,
                     platform::Responder respond) {
        // The assets are looked up through the shell at each request, but the allowed origin was
        // worked out once, when the options were built, and does not follow the web view to
        // another page.
        respond(answer_local_scheme_request(shell.context().assets, request, allow_origin));
      },
  });
  return options;
}

}  // namespace nuvri
