#pragma once
// The Info.plist of the macOS application bundle, written from the compiled-in
// settings, so the bundle names the program exactly as the program names itself.
#include <expected>
#include <string>
#include <string_view>

#include "settings/app_settings.h"

namespace nuvri {

// The bundle's own files that the property list points to, by file name:
// the executable under Contents/MacOS and the icon under Contents/Resources.
struct BundleFiles {
  std::string executable;
  std::string icon;
  // The oldest system the program was compiled for, where the build knows
  // it (the deployment target): a bundle that claims an older one would let
  // that system start a program it cannot load.
  std::string built_for_system;
};

// An XML property list with the bundle's identity (identifier, name, version),
// its file names, the oldest macOS it runs on (the later of the settings'
// minimum and the system it was built for), its category when the settings
// set one, high-resolution drawing, and the texts the system shows when the
// program first asks for the camera or the microphone.
// Fails when the settings lack a product name or a version, when the version
// text is not a semantic version, when the icon is not one of the settings'
// icons, or when a text cannot be written in XML.
// Dotted system versions ("10.13", "10.15.4"), compared number by number;
// a missing number counts as 0.
bool system_version_before(std::string_view a, std::string_view b);

std::expected<std::string, std::string> make_info_plist(const AppSettings& settings, const BundleFiles& files);

}  // namespace nuvri
