#pragma once
// Semantic versions (major.minor.patch, "-" pre-release, "+" build metadata)
// as the package identity carries them. Parsing is strict: a version text is a
// compiled-in constant, so anything that is not a clean version is a mistake
// worth stopping for.
#include <cstdint>
#include <expected>
#include <string>
#include <string_view>
#include <vector>

namespace nuvri {

struct SemanticVersion {
  std::uint64_t major = 0;
  std::uint64_t minor = 0;
  std::uint64_t patch = 0;
  // Dot-separated identifiers, kept as written; numeric ones have no leading zero.
  std::vector<std::string> pre_release;
  std::vector<std::string> build_metadata;

  friend bool operator==(const SemanticVersion&, const SemanticVersion&) = default;
};

// The error names what is wrong and where, e.g.
// "invalid leading zero in minor version number".
std::expected<SemanticVersion, std::string> parse_semver(std::string_view text);

// The text parse_semver reads back to the same value, e.g. "0.1.0" or "1.2.3-rc.1+b5".
std::string to_string(const SemanticVersion& version);

}  // namespace nuvri
