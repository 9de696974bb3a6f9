/*
 * Turns the application settings and the bundle's file names into the text of a macOS property
 * list, or into an error message that names what is wrong. Missing or mismatched inputs are
 * refused first; then the values are collected as an ordered list of key and value pairs, and a
 * single loop writes that list out as XML. Whether a text can be written in XML is only checked in
 * that loop, so every text entry passes the same test and the same escaping. The functions keep no
 * state between calls and touch no files: the caller stores the result.
 */
#include "packaging/macos/info_plist.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "settings/semver.h"

namespace nuvri {
namespace {

// XML 1.0 has no way to write most control characters, not even escaped.
bool writable_in_xml(std::string_view text) {
  // The cast matters where char is signed: the bytes of a UTF-8 letter such as é would be
  // negative, count as below 0x20 and be refused.
  return std::ranges::none_of(text, [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 && c != '\t' && c != '\n' && c != '\r';
  });
}

// Works character by character, so the ampersands it inserts are not escaped again: "a<b & c"
// becomes "a&lt;b &amp; c". Quotes stay as they are, which is enough for text between tags but not
// for an attribute value.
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

// A part without leading digits counts as 0, and digits end at the first other character. Empty
// text gives no numbers, and a trailing dot adds none: "10." gives just 10.
std::vector<unsigned long> version_numbers(std::string_view text) {
  std::vector<unsigned long> numbers;
  while (!text.empty()) {
    const auto dot = text.find('.');
    // strtoul needs a terminated string, which a view into the middle of the text is not, hence
    // the copy.
    const std::string part{text.substr(0, dot)};
    numbers.push_back(std::strtoul(part.c_str(), nullptr, 10));
    if (dot == std::string_view::npos) break;
    text.remove_prefix(dot + 1);
  }
  return numbers;
}

}  // namespace

bool system_version_before(std::string_view a, std::string_view b) {
  auto x = version_numbers(a);
  auto y = version_numbers(b);
  const auto length = std::max(x.size(), y.size());
  // Padding with zeros makes "11" and "11.0" equal; unpadded, the shorter list would sort first.
  // The comparison is then numeric from the left, so "10.9" comes before "10.13".
  x.resize(length);
  y.resize(length);
  return x < y;
}

std::expected<std::string, std::string> make_info_plist(const AppSettings& settings, const BundleFiles& files) {
  if (!settings.productName) return std::unexpected(std::string("the settings carry no product name"));
  if (!settings.versionText) return std::unexpected(std::string("the settings carry no version text"));
  const auto version = parse_semver(*settings.versionText);
  if (!version) return std::unexpected("invalid version text `" + *settings.versionText + "`: " + version.error());
  if (files.executable.empty() || files.executable.find('/') != std::string::npos) {
    return std::unexpected("the executable `" + files.executable + "` is not a file name");
  }
  const auto& icons = settings.bundle.icons;
  // The settings may list icons with their directories, while the bundle knows only the name:
  // "icons/app.icns" matches "app.icns".
  if (std::ranges::none_of(icons, [&](const std::string& icon) { return file_name(icon) == files.icon; })) {
    return std::unexpected("the icon `" + files.icon + "` is not one of the settings' icons");
  }

  const std::string& name = *settings.productName;
  std::string oldest_system = settings.bundle.macosPackaging.minimumSystemVersion;
  // Only ever raises the minimum: settings of "10.13" with a build for "11.0" give "11.0", while a
  // build for "10.12" leaves "10.13". An empty build system leaves the settings' value alone.
  if (!files.built_for_system.empty() && system_version_before(oldest_system, files.built_for_system)) {
    oldest_system = files.built_for_system;
  }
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
      text("LSMinimumSystemVersion", oldest_system),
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
  // Entries come out in list order. The keys are written unescaped, which holds as long as they
  // are plain literals like those above.
  for (const auto& entry : entries) {
    plist += "\t<key>" + entry.key + "</key>\n";
    if (const auto* value = std::get_if<bool>(&entry.value)) {
      plist += *value ? "\t<true/>\n" : "\t<false/>\n";
      continue;
    }
    const auto& value = std::get<std::string>(entry.value);
    // One unwritable value fails the whole call and the text built so far is dropped. A control
    // character in the product name is reported under CFBundleName, the first entry that holds it.
    if (!writable_in_xml(value)) return std::unexpected("the value of " + entry.key + " cannot be written in XML");
    plist += "\t<string>" + escaped(value) + "</string>\n";
  }
  plist += "</dict>\n</plist>\n";
  return plist;
}

}  // namespace nuvri
