/*
 * Holds assets as brotli streams by key and decompresses one on each lookup, without keeping the
 * result. A lookup finds the entry and passes it to decompress_brotli, which returns the complete
 * content or nothing, never a part. Callers therefore cannot tell an absent key from an entry that
 * fails to decode. embedded_assets fills such a table with the one page built into the program.
 */
#include "web/assets/asset_table.h"

#include <brotli/decode.h>

#include <algorithm>
#include <array>
#include <memory>
#include <utility>

#include "index_html_br.h"

namespace nuvri {
namespace {

// Lets the smart pointer free the decoder on every return path of the decompression loop.
struct DecoderDeleter {
  void operator()(BrotliDecoderState* state) const { BrotliDecoderDestroyInstance(state); }
};
using Decoder = std::unique_ptr<BrotliDecoderState, DecoderDeleter>;

constexpr std::size_t kWorkingBufferSize = 4096;

}  // namespace

AssetTable::AssetTable(CompressedAssets assets, std::vector<CspHash> global_csp_hashes,
                       std::vector<HtmlCspHash> html_csp_hashes)
    : assets_(std::move(assets)),
      global_csp_hashes_(std::move(global_csp_hashes)),
      html_csp_hashes_(std::move(html_csp_hashes)) {}

std::optional<std::vector<std::uint8_t>> AssetTable::get(std::string_view key) const {
  const auto it = assets_.find(key);
  if (it == assets_.end()) return std::nullopt;
  return decompress_brotli(it->second);
}

std::optional<std::vector<std::uint8_t>> decompress_brotli(const std::vector<std::uint8_t>& compressed) {
  const Decoder decoder{BrotliDecoderCreateInstance(nullptr, nullptr, nullptr)};
  if (!decoder) return std::nullopt;

  // The stream is fed and drained through two fixed working buffers; the
  // result starts at the compressed length, which pages usually exceed once.
  std::array<std::uint8_t, kWorkingBufferSize> in_buffer{};
  std::array<std::uint8_t, kWorkingBufferSize> out_buffer{};
  std::vector<std::uint8_t> result;
  result.reserve(compressed.size());

  std::size_t consumed = 0;
  std::size_t available_in = 0;
  const std::uint8_t* next_in = in_buffer.data();
  for (;;) {
    // Refills only once the decoder has used up the buffer, since copying overwrites it. A stream
    // of 5000 bytes arrives as 4096 and then 904.
    if (available_in == 0 && consumed < compressed.size()) {
      const std::size_t chunk = std::min(kWorkingBufferSize, compressed.size() - consumed);
      const auto from = compressed.begin() + static_cast<std::ptrdiff_t>(consumed);
      std::copy(from, from + static_cast<std::ptrdiff_t>(chunk), in_buffer.begin());
      consumed += chunk;
      available_in = chunk;
      next_in = in_buffer.data();
    }
    // The output buffer is offered whole each round, because the previous round's bytes have
    // already been moved to the result.
    std::size_t available_out = out_buffer.size();
    std::uint8_t* next_out = out_buffer.data();
    const BrotliDecoderResult status =
        BrotliDecoderDecompressStream(decoder.get(), &available_in, &next_in, &available_out, &next_out, nullptr);
    // next_out now points past the last byte written, so this appends exactly what was produced,
    // including output from a round that ends by asking for more input.
    result.insert(result.end(), out_buffer.data(), next_out);

    switch (status) {
      case BROTLI_DECODER_RESULT_SUCCESS:
        // Bytes after the end of the stream mean the entry is not one brotli stream.
        if (available_in != 0 || consumed != compressed.size()) return std::nullopt;
        return result;
      case BROTLI_DECODER_RESULT_NEEDS_MORE_INPUT:
        if (available_in == 0 && consumed == compressed.size()) return std::nullopt;  // truncated
        break;
      case BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT:
        // Input not yet used stays in place: available_in and next_in carry over, so the next
        // round drains further output without a refill.
        break;
      case BROTLI_DECODER_RESULT_ERROR:
      default:
        return std::nullopt;
    }
  }
}

AssetTable embedded_assets() {
  const auto& page = embedded::index_html_br;
  AssetTable::CompressedAssets assets;
  // The bytes are copied into the table, and the key includes the leading slash, which a lookup
  // must supply too.
  assets.emplace("/index.html", std::vector<std::uint8_t>(page.begin(), page.end()));
  return AssetTable{std::move(assets)};
}

}  // namespace nuvri
