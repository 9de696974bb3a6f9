#pragma once
// Packaging settings. The running program reads publisher and copyright (the
// About panel); everything else only serves the packaging step. The macOS
// bundle's Info.plist and icon set are made from identifier, product name and
// version (AppSettings) with icons, category, copyright and the macOS
// minimum system version here. The other systems' sections (Windows, iOS,
// Android) and the updater fields have no reader on either desktop backend;
// they stay with the record's defined shape, which the settings tests hold to.
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace nuvri {

struct AllPackageKinds {
  friend bool operator==(const AllPackageKinds&, const AllPackageKinds&) = default;
};
// All kinds, one kind, or a list of kinds (kinds named as the packager names them).
using BundleTargets = std::variant<AllPackageKinds, std::string, std::vector<std::string>>;

// The updater's older artifact layout.
struct LegacyUpdaterArtifacts {
  friend bool operator==(const LegacyUpdaterArtifacts&, const LegacyUpdaterArtifacts&) = default;
};
using UpdaterArtifacts = std::variant<bool, LegacyUpdaterArtifacts>;

// File types the installed program opens.
struct FileAssociation {
  std::vector<std::string> extensions;
  std::optional<std::string> name;
  std::optional<std::string> description;
  friend bool operator==(const FileAssociation&, const FileAssociation&) = default;
};

struct WindowsPackaging {
  friend bool operator==(const WindowsPackaging&, const WindowsPackaging&) = default;
};

struct LinuxImagePackaging {
  friend bool operator==(const LinuxImagePackaging&, const LinuxImagePackaging&) = default;
};
struct DebianPackaging {
  friend bool operator==(const DebianPackaging&, const DebianPackaging&) = default;
};
struct RpmPackaging {
  std::string release = "1";
  friend bool operator==(const RpmPackaging&, const RpmPackaging&) = default;
};
struct LinuxPackaging {
  LinuxImagePackaging image;
  DebianPackaging debian;
  RpmPackaging rpm;
  friend bool operator==(const LinuxPackaging&, const LinuxPackaging&) = default;
};

struct MacPackaging {
  std::string minimumSystemVersion = "10.13";
  friend bool operator==(const MacPackaging&, const MacPackaging&) = default;
};
struct IosPackaging {
  std::string minimumSystemVersion = "14.0";
  friend bool operator==(const IosPackaging&, const IosPackaging&) = default;
};
struct AndroidPackaging {
  std::uint32_t minSdkVersion = 24;
  std::optional<std::uint32_t> versionCode;
  bool autoIncrementVersionCode = false;
  friend bool operator==(const AndroidPackaging&, const AndroidPackaging&) = default;
};

struct BundleSettings {
  bool active = true;
  BundleTargets targets = AllPackageKinds{};
  UpdaterArtifacts updaterArtifacts = false;
  std::optional<std::string> publisher;
  std::optional<std::string> homepage;
  std::vector<std::string> icons;
  std::optional<std::vector<std::string>> resources;
  std::optional<std::string> copyright;
  std::optional<std::string> license;
  std::optional<std::string> licenseFile;
  std::optional<std::string> category;
  std::optional<std::vector<FileAssociation>> fileAssociations;
  std::optional<std::string> shortDescription;
  std::optional<std::string> longDescription;
  bool useLocalToolsDirectory = false;
  std::optional<std::vector<std::string>> externalBinaries;
  WindowsPackaging windowsPackaging;
  LinuxPackaging linuxPackaging;
  MacPackaging macosPackaging;
  IosPackaging iosPackaging;
  AndroidPackaging androidPackaging;

  friend bool operator==(const BundleSettings&, const BundleSettings&) = default;
};

}  // namespace nuvri
