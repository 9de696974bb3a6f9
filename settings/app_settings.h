#pragma once
// The compiled-in settings record: identity, the application section (windows,
// security, switches), build, bundle and per-service settings.
#include <expected>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "settings/build_settings.h"
#include "settings/bundle_settings.h"
#include "settings/security_settings.h"
#include "settings/window_settings.h"

namespace nuvri {

inline constexpr std::string_view kProductName = "Quillmark Nuvri";
inline constexpr std::string_view kProductVersionText = "0.1.0";
inline constexpr std::string_view kProductIdentifier = "zuz.edaderozoruruv.edezoza";
// Path of the remote login page below the service origin.
inline constexpr std::string_view kStartPath = "/login";

struct TrayIconSettings {
  std::optional<std::string> id;
  std::string iconPath;
  bool iconAsTemplate = false;
  bool menuOnLeftClick = true;
  std::optional<std::string> title;
  std::optional<std::string> tooltip;
  friend bool operator==(const TrayIconSettings&, const TrayIconSettings&) = default;
};

struct ApplicationSettings {
  std::vector<WindowSettings> windows;
  SecuritySettings security;
  std::optional<TrayIconSettings> trayIcon;
  // Inject the bridge's and the opener's page scripts into every page.
  bool globalPageScripts = true;
  // Whether private AppKit and WebKit interfaces may be used: read by the
  // macOS backend, which uses none.
  bool macPrivateApi = false;
  // Nothing reads it (the GTK backend registers no application id with the
  // session bus; its windows name the desktop entry all the same,
  // platform/common/desktop_entry.h); it stays with the record's defined
  // shape, which the settings tests hold to.
  bool linuxApplicationId = false;
  friend bool operator==(const ApplicationSettings&, const ApplicationSettings&) = default;
};

struct AppSettings {
  std::optional<std::string> schemaReference;
  std::optional<std::string> productName;
  std::optional<std::string> mainProgramName;
  std::optional<std::string> versionText;
  std::string identifier;
  ApplicationSettings application;
  BuildSettings build;
  BundleSettings bundle;
  // Service name -> that service's settings; a service with no entry runs on its defaults.
  std::map<std::string, nlohmann::json> services;

  const std::vector<WindowSettings>& windows() const { return application.windows; }

  friend bool operator==(const AppSettings&, const AppSettings&) = default;
};

// The program's settings, with the main window loading service_origin + "/login".
// service_origin is scheme://host[:port]; a text that does not make an absolute
// URL with exactly the path "/login" is an error carrying the parser's message.
std::expected<AppSettings, std::string> make_app_settings(std::string_view service_origin);

}  // namespace nuvri
