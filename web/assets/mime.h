#pragma once
// How the local scheme picks a Content-Type for an asset: by its leading
// bytes where they are telling, else by the requested path's extension.
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace nuvri {

// The type the leading signature of `bytes` announces: common binary formats
// by their magic numbers, HTML and XML by their opening markup (after optional
// ASCII whitespace, tags case-insensitive) and shell scripts by "#!". Nothing
// when the bytes say nothing; a leading byte-order mark is not whitespace, so
// it defeats the markup tests.
std::optional<std::string_view> sniff_mime_type(std::span<const std::uint8_t> bytes);

// The type named by the text after the last "." of `path`, from a fixed table;
// "text/html" for any other extension and for a path without ".".
std::string_view mime_type_for_extension(std::string_view path);

// The served type: paths ending in ".svg" by the path alone; otherwise a
// sniffed type unless that is "text/plain"; otherwise by extension.
std::string_view choose_mime_type(std::span<const std::uint8_t> bytes, std::string_view path);

}  // namespace nuvri
