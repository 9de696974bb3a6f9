#pragma once
// How the program is built. Only frontEndSource matters at run time: whether
// the front end came from a directory or a URL decides the local origin. The
// other fields describe a development workflow this program does not run;
// they stay with the record's defined shape, which the settings tests hold to.
#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "settings/url.h"

namespace nuvri {

struct FrontEndDirectory {
  std::filesystem::path path;
  friend bool operator==(const FrontEndDirectory&, const FrontEndDirectory&) = default;
};
struct FrontEndFiles {
  std::vector<std::filesystem::path> files;
  friend bool operator==(const FrontEndFiles&, const FrontEndFiles&) = default;
};
using FrontEndSource = std::variant<Url, FrontEndDirectory, FrontEndFiles>;

struct BuildSettings {
  std::optional<Url> developmentUrl;
  std::optional<FrontEndSource> frontEndSource;
  std::optional<std::string> developmentRunner;
  std::optional<std::string> beforeDevelopmentCommand;
  std::optional<std::string> beforeBuildCommand;
  std::optional<std::string> beforeBundleCommand;
  std::optional<std::vector<std::string>> buildFeatures;
  bool removeUnusedCommands = false;
  std::vector<std::filesystem::path> additionalWatchFolders;

  friend bool operator==(const BuildSettings&, const BuildSettings&) = default;
};

}  // namespace nuvri
