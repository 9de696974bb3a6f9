#pragma once
// Settings of one window and the web view inside it. The field names are the
// keys of the record's JSON form (window_settings_json.h), in the same order.
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "settings/url.h"
#include "settings/window_values.h"

namespace nuvri {

// The title of a window whose record names none. Deliberately plain: such a
// window is not the product's own main window.
inline constexpr std::string_view kDefaultWindowTitle = "App";

// A page of the embedded page set, e.g. "index.html".
struct EmbeddedPagePath {
  std::string path;
  friend bool operator==(const EmbeddedPagePath&, const EmbeddedPagePath&) = default;
};
// An http or https URL loaded from the network.
struct ExternalUrl {
  Url url;
  friend bool operator==(const ExternalUrl&, const ExternalUrl&) = default;
};
// A URL on a scheme the application itself serves.
struct AppSchemeUrl {
  Url url;
  friend bool operator==(const AppSchemeUrl&, const AppSchemeUrl&) = default;
};
using WindowUrl = std::variant<EmbeddedPagePath, ExternalUrl, AppSchemeUrl>;

struct PreventOverflowMargin {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  friend bool operator==(const PreventOverflowMargin&, const PreventOverflowMargin&) = default;
};
// true: keep the window inside the screen's work area; a margin: keep it that far inside.
using PreventOverflow = std::variant<bool, PreventOverflowMargin>;

struct Color {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
  std::uint8_t alpha = 255;
  friend bool operator==(const Color&, const Color&) = default;
};

// Material effects behind a transparent window; the effect names are the
// platform's own, so they stay text here.
struct WindowEffects {
  std::vector<std::string> effects;
  std::optional<std::string> state;
  std::optional<double> radius;
  std::optional<Color> color;
  friend bool operator==(const WindowEffects&, const WindowEffects&) = default;
};

enum class TitleBarStyle { visible, transparent, overlay };
enum class BackgroundThrottling { disabled, suspend, throttle };
enum class ScrollBarStyle { default_, fluentOverlay };

// Every field is a key of the JSON form a page sends when it asks for a
// further window, so every field stays whether or not a backend reads it:
// dropping one would turn its key into an "unknown key" error.
// What reads them:
// - the shell, on every backend (window_options.cpp): label, create, url,
//   userAgent, dragDropEnabled, center, x, y, width, height, the minimum and
//   maximum sizes, resizable, maximizable, minimizable, closable, title,
//   fullscreen, focus, maximized, visible, decorations, alwaysOnTop,
//   skipTaskbar, devtools, javascriptDisabled;
// - the macOS backend, next: theme, titleBarStyle, trafficLightPosition,
//   hiddenTitle, acceptFirstMouse, tabbingIdentifier, shadow, transparent,
//   backgroundColor, allowLinkPreview, contentProtected,
//   visibleOnAllWorkspaces;
// - nothing on a desktop: activityName, createdByActivityName,
//   requestedBySceneIdentifier, disableInputAccessoryView (mobile systems),
//   windowClassname and the rest, held for the JSON form alone.
struct WindowSettings {
  std::string label = "main";
  bool create = true;
  WindowUrl url = EmbeddedPagePath{"index.html"};
  std::optional<std::string> userAgent;
  bool dragDropEnabled = true;
  bool center = false;
  std::optional<double> x;
  std::optional<double> y;
  double width = 800;
  double height = 600;
  std::optional<double> minWidth;
  std::optional<double> minHeight;
  std::optional<double> maxWidth;
  std::optional<double> maxHeight;
  std::optional<PreventOverflow> preventOverflow;
  bool resizable = true;
  bool maximizable = true;
  bool minimizable = true;
  bool closable = true;
  std::string title{kDefaultWindowTitle};
  bool fullscreen = false;
  bool focus = true;
  bool focusable = true;
  bool transparent = false;
  bool maximized = false;
  bool visible = true;
  bool decorations = true;
  bool alwaysOnBottom = false;
  bool alwaysOnTop = false;
  bool visibleOnAllWorkspaces = false;
  bool contentProtected = false;
  bool skipTaskbar = false;
  std::optional<std::string> windowClassname;
  std::optional<Theme> theme;  // not set: follow the system
  TitleBarStyle titleBarStyle = TitleBarStyle::visible;
  std::optional<LogicalPosition> trafficLightPosition;
  bool hiddenTitle = false;
  bool acceptFirstMouse = false;
  std::optional<std::string> tabbingIdentifier;
  std::optional<std::string> additionalBrowserArgs;
  bool shadow = true;
  std::optional<WindowEffects> windowEffects;
  bool incognito = false;
  std::optional<std::string> parent;
  std::optional<Url> proxyUrl;
  bool zoomHotkeysEnabled = false;
  bool browserExtensionsEnabled = false;
  bool useHttpsScheme = false;
  std::optional<bool> devtools;
  std::optional<Color> backgroundColor;
  std::optional<BackgroundThrottling> backgroundThrottling;
  bool javascriptDisabled = false;
  bool allowLinkPreview = true;
  bool disableInputAccessoryView = false;
  std::optional<std::filesystem::path> dataDirectory;
  std::optional<std::array<std::uint8_t, 16>> dataStoreIdentifier;
  ScrollBarStyle scrollBarStyle = ScrollBarStyle::default_;
  std::optional<std::string> activityName;
  std::optional<std::string> createdByActivityName;
  std::optional<std::string> requestedBySceneIdentifier;
  bool generalAutofillEnabled = true;

  friend bool operator==(const WindowSettings&, const WindowSettings&) = default;
};

// Letters, digits, '-', '/', ':' and '_', at least one: a label is used as a
// key of the access tables and of the shell's registries.
bool is_valid_window_label(std::string_view label);

}  // namespace nuvri
