#pragma once
// The security part of the application section: content security policy,
// prototype freezing, the local-file scheme, the bridge pattern and the
// capability list. Only freezeObjectPrototype is read at run time. The others
// hold values whose effect is that nothing happens (no policy added, no extra
// headers, no local files served, pages talk to the bridge directly, the
// capability lives in the compiled access tables); they stay with the
// record's defined shape, which the settings tests hold to.
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

namespace nuvri {

// Either one policy text, or directive name -> its sources.
using ContentSecurityPolicy = std::variant<std::string, std::map<std::string, std::vector<std::string>>>;

// true: leave every served policy alone; a list: leave these directives alone.
using AssetCspModificationDisabled = std::variant<bool, std::vector<std::string>>;

struct AssetScopePatterns {
  std::vector<std::string> allow;
  std::vector<std::string> deny;
  // Whether a leading '.' in a file name must be matched literally.
  std::optional<bool> requireLiteralLeadingDot;
  friend bool operator==(const AssetScopePatterns&, const AssetScopePatterns&) = default;
};
// Either a plain list of allowed paths or allow/deny pattern lists.
using AssetScope = std::variant<std::vector<std::filesystem::path>, AssetScopePatterns>;

// A scheme that would serve local files to pages.
struct AssetSchemeSettings {
  bool enable = false;
  AssetScope scope = std::vector<std::filesystem::path>{};
  friend bool operator==(const AssetSchemeSettings&, const AssetSchemeSettings&) = default;
};

// Pages talk to the bridge directly.
struct BrownfieldPattern {
  friend bool operator==(const BrownfieldPattern&, const BrownfieldPattern&) = default;
};
// Pages talk to the bridge through an isolation page served from `dir`.
struct IsolationPattern {
  std::filesystem::path dir;
  friend bool operator==(const IsolationPattern&, const IsolationPattern&) = default;
};
using BridgePattern = std::variant<BrownfieldPattern, IsolationPattern>;

// A capability given inline, as its JSON record, or named by identifier.
// Wrapped, because a JSON value converts from almost anything.
struct InlineCapability {
  nlohmann::json record;
  friend bool operator==(const InlineCapability&, const InlineCapability&) = default;
};
struct CapabilityIdentifier {
  std::string identifier;
  friend bool operator==(const CapabilityIdentifier&, const CapabilityIdentifier&) = default;
};
using CapabilityReference = std::variant<InlineCapability, CapabilityIdentifier>;

struct SecuritySettings {
  std::optional<ContentSecurityPolicy> contentSecurityPolicy;
  std::optional<ContentSecurityPolicy> devContentSecurityPolicy;
  bool freezeObjectPrototype = false;
  AssetCspModificationDisabled assetCspModificationDisabled = false;
  AssetSchemeSettings assetScheme;
  BridgePattern pattern = BrownfieldPattern{};
  std::vector<CapabilityReference> capabilities;
  // Extra response headers for served pages: name -> value.
  std::optional<std::map<std::string, std::string>> headers;

  friend bool operator==(const SecuritySettings&, const SecuritySettings&) = default;
};

}  // namespace nuvri
