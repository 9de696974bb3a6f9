/*
 * Drains a pull-style reader into one vector, chunk by chunk, until it returns zero; a failed read
 * discards everything gathered so far.
 */
#include "platform/common/body_stream.h"

namespace nuvri::platform {

std::expected<std::vector<std::uint8_t>, std::string> read_body_stream(const StreamRead& read,
                                                                       std::size_t chunk_size) {
  std::vector<std::uint8_t> body;
  // A size of 0 becomes 1, because zero bytes read means the end.
  std::vector<std::uint8_t> chunk(chunk_size > 0 ? chunk_size : 1);
  for (;;) {
    const std::ptrdiff_t got = read(chunk);
    if (got == 0) return body;
    if (got < 0 || static_cast<std::size_t>(got) > chunk.size()) return std::unexpected(std::string(kBodyReadFailed));
    body.insert(body.end(), chunk.begin(), chunk.begin() + got);
  }
}

}  // namespace nuvri::platform
