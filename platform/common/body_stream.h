#pragma once
// A request body that the engine hands over as a stream (a scheme request's
// body, read before the call is made). Only a stream read to its end is a
// body: a read that fails part way leaves a truncated body, and a call made
// with it would run on arguments the page never sent.
#include <cstddef>
#include <cstdint>
#include <expected>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace nuvri::platform {

// One read into the buffer: the number of bytes read, 0 at the end of the
// stream, or a negative number when the stream failed.
using StreamRead = std::function<std::ptrdiff_t(std::span<std::uint8_t> buffer)>;

inline constexpr std::string_view kBodyReadFailed = "the request body could not be read";

// Reads until the end; an error (or a read that claims more than the buffer
// holds) fails the whole body.
std::expected<std::vector<std::uint8_t>, std::string> read_body_stream(const StreamRead& read,
                                                                       std::size_t chunk_size = 64 * 1024);

}  // namespace nuvri::platform
