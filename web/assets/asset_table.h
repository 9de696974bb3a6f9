#pragma once
// The embedded local assets: a fixed map from asset key (a path beginning
// with "/") to the asset's bytes, stored as one brotli stream each.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nuvri {

// A source hash for a content security policy directive, e.g.
// {"script-src", "'sha256-...'"}.
struct CspHash {
  std::string directive;
  std::string source;
};

// A hash that belongs to one HTML asset only.
struct HtmlCspHash {
  std::string asset_key;
  CspHash hash;
};

class AssetTable {
 public:
  using CompressedAssets = std::map<std::string, std::vector<std::uint8_t>, std::less<>>;

  AssetTable() = default;
  explicit AssetTable(CompressedAssets assets, std::vector<CspHash> global_csp_hashes = {},
                      std::vector<HtmlCspHash> html_csp_hashes = {});

  // The decompressed bytes of the asset, decompressed anew on every call.
  // A stream that does not decompress to exactly one complete brotli stream
  // counts as absent, so callers fall back as for an unknown key.
  std::optional<std::vector<std::uint8_t>> get(std::string_view key) const;

  const CompressedAssets& compressed() const { return assets_; }
  // Hashes to add to the policy of every HTML asset, and per HTML asset.
  const std::vector<CspHash>& global_csp_hashes() const { return global_csp_hashes_; }
  const std::vector<HtmlCspHash>& html_csp_hashes() const { return html_csp_hashes_; }

 private:
  CompressedAssets assets_;
  std::vector<CspHash> global_csp_hashes_;
  std::vector<HtmlCspHash> html_csp_hashes_;
};

// Decompresses one complete brotli stream (RFC 7932); nothing when the stream
// is corrupt, truncated or followed by further bytes.
std::optional<std::vector<std::uint8_t>> decompress_brotli(const std::vector<std::uint8_t>& compressed);

// The program's own table: "/index.html", the loading placeholder, and no
// content security hashes.
AssetTable embedded_assets();

}  // namespace nuvri
