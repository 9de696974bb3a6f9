#include "web/assets/local_asset.h"

#include <array>
#include <span>
#include <utility>

#include "web/assets/mime.h"
#include "web/assets/text_decoding.h"

namespace nuvri {
namespace {

// Length of the first code point of well-formed UTF-8 text.
std::size_t first_code_point_length(std::string_view text) {
  const auto lead = static_cast<std::uint8_t>(text.front());
  if (lead < 0x80) return 1;
  if (lead < 0xE0) return 2;
  if (lead < 0xF0) return 3;
  return 4;
}

}  // namespace

std::expected<LocalAsset, std::string> resolve_asset(const AssetTable& table, std::string_view path) {
  if (path.ends_with('/')) path.remove_suffix(1);
  const std::string decoded = utf8_lossy(percent_decode(path));
  // Normally the leading "/"; the path is text, so a whole character goes.
  const std::string requested =
      decoded.empty() ? std::string("index.html") : decoded.substr(first_code_point_length(decoded));
  const std::string key = requested.starts_with('/') ? requested : "/" + requested;

  // The shell keeps no diagnostic log, so falling back is silent.
  const std::array candidates{key, key + ".html", key + "/index.html", std::string("/index.html")};
  for (const std::string& candidate : candidates) {
    auto bytes = table.get(candidate);
    if (!bytes) continue;
    LocalAsset asset;
    if (candidate.ends_with(".html")) {
      // HTML is served as text: ill-formed UTF-8 reaches the page as U+FFFD.
      const std::string text = utf8_lossy(std::span<const std::uint8_t>{*bytes});
      asset.bytes.assign(text.begin(), text.end());
    } else {
      asset.bytes = std::move(*bytes);
    }
    asset.mime_type = choose_mime_type(asset.bytes, requested);
    return asset;
  }
  return std::unexpected("asset not found: " + requested);
}

}  // namespace nuvri
