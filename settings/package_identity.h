#pragma once
// Who the program is, as the About panel and the application service report
// it. The version is the settings' version text, parsed.
#include <expected>
#include <string>

#include "settings/app_settings.h"
#include "settings/semver.h"

namespace nuvri {

struct PackageIdentity {
  std::string name;
  SemanticVersion version;
  std::string authors;
  std::string description;
  std::string packageName;

  friend bool operator==(const PackageIdentity&, const PackageIdentity&) = default;
};

// Fails when the settings carry no product name or no version text, or when
// the version text is not a semantic version (the parser's error is kept).
std::expected<PackageIdentity, std::string> make_package_identity(const AppSettings& settings);

}  // namespace nuvri
