#include "packaging/macos/info_plist.h"

#include <algorithm>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "settings/semver.h"

namespace nuvri {
namespace {

// XML 1.0 has no way to write most control characters, not even escaped.
bool writable_in_xml(std::string_view text) {
  return std::ranges::none_of(text, [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 && c != '\t' && c != '\n' && c != '\r';
  });
}

std::string escaped(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      default: out += c;
    }
  }
  return out;
}

std::string_view file_name(std::string_view path) {
  const auto slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// Property lists write texts and booleans differently.
struct Entry {
  std::string key;
  std::variant<std::string, bool> value;
};

Entry text(std::string key, std::string value) { return {std::move(key), std::move(value)}; }
Entry boolean(std::string key, bool value) { return {std::move(key), value}; }

}  // namespace

std::expected<std::string, std::string> make_info_plist(const AppSettings& settings, const BundleFiles& files) {
  if (!settings.productName) return std::unexpected(std::string("the settings carry no product name"));
  if (!settings.versionText) return std::unexpected(std::string("the settings carry no version text"));
  const auto version = parse_semver(*settings.versionText);
  if (!version) return std::unexpected("invalid version text `" + *settings.versionText + "`: " + version.error());
  if (files.executable.empty() || files.executable.find('/') != std::string::npos) {
    return std::unexpected("the executable `" + files.executable + "` is not a file name");
  }
  const auto& icons = settings.bundle.icons;
  if (std::ranges::none_of(icons, [&](const std::string& icon) { return file_name(icon) == files.icon; })) {
    return std::unexpected("the icon `" + files.icon + "` is not one of the settings' icons");
  }

  const std::string& name = *settings.productName;
  // The system reads both as up to three numbers; pre-release and build
  // metadata are the version text's own.
  const std::string numbers =
      std::to_string(version->major) + "." + std::to_string(version->minor) + "." + std::to_string(version->patch);
  std::vector<Entry> entries = {
      text("CFBundleInfoDictionaryVersion", "6.0"),
      text("CFBundlePackageType", "APPL"),
      text("CFBundleExecutable", files.executable),
      text("CFBundleIdentifier", settings.identifier),
      text("CFBundleName", name),
      text("CFBundleShortVersionString", numbers),
      text("CFBundleVersion", numbers),
      text("CFBundleIconFile", files.icon),
      text("LSMinimumSystemVersion", settings.bundle.macosPackaging.minimumSystemVersion),
  };
  if (settings.bundle.category) entries.push_back(text("LSApplicationCategoryType", *settings.bundle.category));
  entries.push_back(boolean("NSHighResolutionCapable", true));
  // Without these the system ends the program the moment a page's capture
  // request reaches a device; with them it asks the user once, and the web
  // view then asks for each page that wants a device.
  entries.push_back(text("NSCameraUsageDescription", "Pages shown in " + name + " use the camera only when you allow it."));
  entries.push_back(
      text("NSMicrophoneUsageDescription", "Pages shown in " + name + " use the microphone only when you allow it."));

  std::string plist =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
      "<plist version=\"1.0\">\n"
      "<dict>\n";
  for (const auto& entry : entries) {
    plist += "\t<key>" + entry.key + "</key>\n";
    if (const auto* value = std::get_if<bool>(&entry.value)) {
      plist += *value ? "\t<true/>\n" : "\t<false/>\n";
      continue;
    }
    const auto& value = std::get<std::string>(entry.value);
    if (!writable_in_xml(value)) return std::unexpected("the value of " + entry.key + " cannot be written in XML");
    plist += "\t<string>" + escaped(value) + "</string>\n";
  }
  plist += "</dict>\n</plist>\n";
  return plist;
}

}  // namespace nuvri
