/*
 * Checks the name, then the version text, then its syntax, and returns the first failure, so no
 * partly filled identity gets out.
 */
#include "settings/package_identity.h"

namespace nuvri {

std::expected<PackageIdentity, std::string> make_package_identity(const AppSettings& settings) {
  // These two checks must precede the dereferences below: reading an empty optional is undefined
  // behaviour.
  if (!settings.productName) return std::unexpected(std::string("the settings carry no product name"));
  if (!settings.versionText) return std::unexpected(std::string("the settings carry no version text"));
  auto version = parse_semver(*settings.versionText);
  if (!version) return std::unexpected("invalid version text `" + *settings.versionText + "`: " + version.error());
  return PackageIdentity{
      .name = *settings.productName,
      .version = std::move(*version),
      .authors = "you",
      .description = "Native desktop shell",
      .packageName = "quillmark-windows",
  };
}

}  // namespace nuvri
