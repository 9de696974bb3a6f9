#include "settings/app_settings.h"

#include <utility>

namespace nuvri {
namespace {

// The origin comes from the build configuration; anything that would turn
// "/login" into something else (a path, query or fragment in the origin, a
// missing host) is refused rather than loaded.
std::expected<Url, std::string> parse_start_url(std::string_view service_origin) {
  const std::string text = std::string(service_origin) + std::string(kStartPath);
  auto url = Url::parse(text);
  if (!url) return std::unexpected("invalid start URL `" + text + "`: " + url.error());
  if (!url->has_host() || url->host().empty() || url->path() != kStartPath || url->query() || url->fragment()) {
    return std::unexpected("invalid start URL `" + text + "`: the service origin must be scheme://host[:port]");
  }
  return url;
}

WindowSettings main_window(Url start_url) {
  WindowSettings window;
  window.label = "main";
  window.url = ExternalUrl{std::move(start_url)};
  window.title = std::string(kProductName);
  window.width = 1280;
  window.height = 800;
  window.minWidth = 1024;
  window.minHeight = 700;
  window.center = true;
  return window;
}

BundleSettings bundle() {
  BundleSettings bundle;
  bundle.icons = {"icons/32x32.png", "icons/128x128.png", "icons/128x128@2x.png", "icons/icon.icns", "icons/icon.ico"};
  return bundle;
}

}  // namespace

std::expected<AppSettings, std::string> make_app_settings(std::string_view service_origin) {
  auto start_url = parse_start_url(service_origin);
  if (!start_url) return std::unexpected(start_url.error());
  // Parsed from the same text, as its own value: nothing at run time reads it.
  auto development_url = parse_start_url(service_origin);
  if (!development_url) return std::unexpected(development_url.error());

  AppSettings settings;
  settings.productName = std::string(kProductName);
  settings.versionText = std::string(kProductVersionText);
  settings.identifier = std::string(kProductIdentifier);
  settings.application.windows.push_back(main_window(std::move(*start_url)));
  settings.build.developmentUrl = std::move(*development_url);
  settings.build.frontEndSource = FrontEndDirectory{"../dist"};
  settings.bundle = bundle();
  return settings;
}

}  // namespace nuvri
