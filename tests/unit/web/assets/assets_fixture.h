#pragma once
// Small asset tables for tests: entries are given as plain text and stored
// brotli-compressed, as the build step stores the real ones.
#include <brotli/encode.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "web/assets/asset_table.h"

namespace nuvri::test {

inline std::vector<std::uint8_t> bytes_of(std::string_view text) { return {text.begin(), text.end()}; }

inline std::string text_of(const std::vector<std::uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

inline std::vector<std::uint8_t> brotli(std::string_view text) {
  std::vector<std::uint8_t> out(BrotliEncoderMaxCompressedSize(text.size()) + 16);
  std::size_t size = out.size();
  if (!BrotliEncoderCompress(BROTLI_MAX_QUALITY, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, text.size(),
                             reinterpret_cast<const std::uint8_t*>(text.data()), &size, out.data())) {
    throw std::runtime_error("brotli compression failed");
  }
  out.resize(size);
  return out;
}

// Each entry's text is compressed; use `raw` entries for stored bytes as they are.
inline AssetTable table_of(std::vector<std::pair<std::string, std::string>> texts,
                           std::vector<std::pair<std::string, std::vector<std::uint8_t>>> raw = {}) {
  AssetTable::CompressedAssets assets;
  for (auto& [key, text] : texts) assets.emplace(key, brotli(text));
  for (auto& [key, bytes] : raw) assets.emplace(key, std::move(bytes));
  return AssetTable{std::move(assets)};
}

// The embedded loading page, byte for byte.
inline const std::string kPlaceholderPage =
    "\xEF\xBB\xBF<!doctype html>\n"
    "<html>\n"
    "  <head>\n"
    "    <meta charset=\"UTF-8\" />\n"
    "    <title>Quillmark Nuvri</title>\n"
    "  </head>\n"
    "  <body>\n"
    "    <p>Chargement de Quillmark Nuvri...</p>\n"
    "  </body>\n"
    "</html>\r\n";

}  // namespace nuvri::test
