#pragma once
// Resolving a path of the local scheme to an embedded asset, with the
// placeholder page as the last fallback.
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "web/assets/asset_table.h"

namespace nuvri {

struct LocalAsset {
  std::vector<std::uint8_t> bytes;
  std::string mime_type;
  // Content-Security-Policy header value; absent while no policy is configured.
  std::optional<std::string> csp;
};

// `path` is what follows "shell://localhost" in the request URL, without
// query or fragment. Percent escapes are decoded (invalid UTF-8 becomes
// U+FFFD), then the key, key + ".html", key + "/index.html" and "/index.html"
// are tried in turn. The MIME type follows the bytes served and the path
// asked for, not the key that was found. Fails with "asset not found: {}"
// only when even "/index.html" cannot be produced.
std::expected<LocalAsset, std::string> resolve_asset(const AssetTable& table, std::string_view path);

}  // namespace nuvri
