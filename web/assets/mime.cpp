/*
 * Works out a MIME type from content first and name second. choose_mime_type is the entry point:
 * it settles ".svg" by name, then asks sniff_mime_type, and turns to the extension table when the
 * bytes give no answer. The sniffer runs its tests in a fixed order and the first match wins, from
 * fixed signatures through structural checks to markup. Returned views point at string literals,
 * so they outlive both the bytes and the path.
 */
#include "web/assets/mime.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace nuvri {
namespace {

using Bytes = std::span<const std::uint8_t>;

// The size test comes first so that the iterator sum stays within the span, and it lets callers
// probe short or empty input freely. Magic chars are cast to unsigned because a signed char
// holding 0x89 is -119 and would never equal the byte 137.
bool has_at(Bytes bytes, std::size_t offset, std::string_view magic) {
  if (bytes.size() < offset + magic.size()) return false;
  return std::equal(magic.begin(), magic.end(), bytes.begin() + static_cast<std::ptrdiff_t>(offset),
                    [](char m, std::uint8_t b) { return static_cast<std::uint8_t>(m) == b; });
}

// Has no bounds check: the caller must ensure that offset + 4 bytes exist. The bytes 28 00 00 00
// read as 40.
std::uint32_t le32_at(Bytes bytes, std::size_t offset) {
  return static_cast<std::uint32_t>(bytes[offset]) | static_cast<std::uint32_t>(bytes[offset + 1]) << 8U |
         static_cast<std::uint32_t>(bytes[offset + 2]) << 16U | static_cast<std::uint32_t>(bytes[offset + 3]) << 24U;
}

// "BM" alone is too common a start for text, so a bitmap also needs one of
// the known info-header sizes where it belongs.
bool is_bmp(Bytes bytes) {
  // 18 is the 14-byte file header plus the four bytes of the info-header size that le32_at reads
  // at offset 14.
  if (!has_at(bytes, 0, "BM") || bytes.size() < 18) return false;
  constexpr std::array<std::uint32_t, 7> kInfoHeaderSizes{12, 40, 52, 56, 64, 108, 124};
  return std::ranges::find(kInfoHeaderSizes, le32_at(bytes, 14)) != kInfoHeaderSizes.end();
}

// An MPEG audio frame header without an ID3 tag: 11 sync bits, a valid
// version and layer, and a bitrate index that is neither free nor invalid.
bool is_mpeg_audio_frame(Bytes bytes) {
  if (bytes.size() < 3 || bytes[0] != 0xFF || (bytes[1] & 0xE0) != 0xE0) return false;
  // For the bytes FF FB 90 this gives version 3, layer 1 and bitrate index 9, which is accepted.
  // Version 1 and layer 0 are reserved values in the header.
  const unsigned version = (bytes[1] >> 3U) & 0x03U;
  const unsigned layer = (bytes[1] >> 1U) & 0x03U;
  const unsigned bitrate = (bytes[2] >> 4U) & 0x0FU;
  return version != 1 && layer != 0 && bitrate != 0x0F;
}

struct Signature {
  std::size_t offset;
  // Needs the sv literals used in the table: the icon magic starts with a zero byte, so building
  // the view from a plain char pointer would leave it empty and make it match everything.
  std::string_view magic;
  std::string_view mime;
};

using namespace std::string_view_literals;

// Checked in order; longer or more specific signatures come first.
constexpr std::array kSignatures{
    Signature{0, "\x89PNG\r\n\x1A\n"sv, "image/png"sv},
    Signature{0, "\xFF\xD8\xFF"sv, "image/jpeg"sv},
    Signature{0, "GIF87a"sv, "image/gif"sv},
    Signature{0, "GIF89a"sv, "image/gif"sv},
    Signature{0, "\x00\x00\x01\x00"sv, "image/vnd.microsoft.icon"sv},
    Signature{0, "%PDF-"sv, "application/pdf"sv},
    Signature{0, "PK\x03\x04"sv, "application/zip"sv},
    Signature{0, "PK\x05\x06"sv, "application/zip"sv},
    Signature{0, "\x1F\x8B"sv, "application/gzip"sv},
    Signature{0, "wOFF"sv, "font/woff"sv},
    Signature{0, "wOF2"sv, "font/woff2"sv},
    Signature{4, "ftyp"sv, "video/mp4"sv},
    Signature{0, "\x1A\x45\xDF\xA3"sv, "video/webm"sv},
    Signature{0, "OggS"sv, "audio/ogg"sv},
    Signature{0, "ID3"sv, "audio/mpeg"sv},
};

// Bytes 4 to 7 hold the chunk size, which varies, so the table's single run of magic bytes cannot
// describe these formats. A RIFF file of another kind gets no type here and ends up typed by its
// extension.
std::optional<std::string_view> sniff_riff(Bytes bytes) {
  if (!has_at(bytes, 0, "RIFF")) return std::nullopt;
  if (has_at(bytes, 8, "WEBP")) return "image/webp";
  if (has_at(bytes, 8, "WAVE")) return "audio/wav";
  return std::nullopt;
}

// Both sides are lowered, and both reach std::tolower as unsigned values, since a negative char
// would be undefined behaviour there.
bool starts_with_ignoring_case(Bytes bytes, std::size_t offset, std::string_view text) {
  if (bytes.size() < offset + text.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (std::tolower(bytes[offset + i]) != std::tolower(static_cast<unsigned char>(text[i]))) return false;
  }
  return true;
}

bool is_ascii_whitespace(std::uint8_t b) { return b == ' ' || b == '\t' || b == '\n' || b == '\r' || b == '\f'; }

// Opening markup of an HTML document; a match also needs a space or ">" right
// after it, so "<a" does not claim "<article-list>" text.
constexpr std::array kHtmlOpenings{
    "<!doctype html"sv, "<html"sv, "<head"sv, "<script"sv, "<iframe"sv, "<h1"sv,    "<div"sv,  "<font"sv,
    "<table"sv,         "<a"sv,    "<style"sv, "<title"sv, "<b"sv,      "<body"sv, "<br"sv,   "<p"sv,
};

// For two spaces and then "<!DOCTYPE html>", start is 2, the 14-character opening ends at 16, and
// the ">" there confirms the match. The order of the openings does not matter: "<body>" fails "<b"
// because "o" follows, then matches "<body". Input that ends right after a tag name is not a
// match.
std::optional<std::string_view> sniff_markup(Bytes bytes) {
  std::size_t start = 0;
  while (start < bytes.size() && is_ascii_whitespace(bytes[start])) ++start;
  for (const std::string_view opening : kHtmlOpenings) {
    if (!starts_with_ignoring_case(bytes, start, opening)) continue;
    const std::size_t after = start + opening.size();
    if (after < bytes.size() && (bytes[after] == ' ' || bytes[after] == '>')) return "text/html";
  }
  // These two need no following delimiter, and "<?xml" is compared case-sensitively.
  if (has_at(bytes, start, "<!--")) return "text/html";
  if (has_at(bytes, start, "<?xml")) return "text/xml";
  return std::nullopt;
}

}  // namespace

std::optional<std::string_view> sniff_mime_type(std::span<const std::uint8_t> bytes) {
  for (const Signature& signature : kSignatures) {
    if (has_at(bytes, signature.offset, signature.magic)) return signature.mime;
  }
  // Past the table each test looks at a different lead byte, except that markup may be preceded by
  // whitespace.
  if (auto riff = sniff_riff(bytes)) return riff;
  if (is_bmp(bytes)) return "image/bmp";
  if (is_mpeg_audio_frame(bytes)) return "audio/mpeg";
  if (has_at(bytes, 0, "#!")) return "text/x-shellscript";
  return sniff_markup(bytes);
}

std::string_view mime_type_for_extension(std::string_view path) {
  // The last dot of the whole path counts, not of its last segment: "v1.2/page" has the extension
  // "2/page", which is not in the table and gives "text/html".
  const auto dot = path.rfind('.');
  if (dot == std::string_view::npos) return "text/html";
  const std::string_view extension = path.substr(dot + 1);

  struct Entry {
    std::string_view extension;
    std::string_view mime;
  };
  static constexpr std::array kTable{
      Entry{"js", "text/javascript"},
      Entry{"mjs", "text/javascript"},
      Entry{"css", "text/css"},
      Entry{"less", "text/css"},
      Entry{"sass", "text/css"},
      Entry{"styl", "text/css"},
      Entry{"csv", "text/csv"},
      Entry{"html", "text/html"},
      Entry{"ico", "image/vnd.microsoft.icon"},
      Entry{"json", "application/json"},
      Entry{"jsonld", "application/ld+json"},
      Entry{"mp4", "video/mp4"},
      Entry{"rtf", "application/rtf"},
      Entry{"svg", "image/svg+xml"},
      Entry{"txt", "text/plain"},
      Entry{"bin", "application/octet-stream"},
  };
  // The comparison is exact, so "JSON" in capitals is not found and gets the "text/html" default.
  const auto it = std::ranges::find(kTable, extension, &Entry::extension);
  return it != kTable.end() ? it->mime : "text/html";
}

std::string_view choose_mime_type(std::span<const std::uint8_t> bytes, std::string_view path) {
  // Must precede sniffing: an SVG file often opens with "<?xml" or a comment, which would be
  // reported as "text/xml" or "text/html".
  if (path.ends_with(".svg")) return mime_type_for_extension(path);
  // When a request for "app.js" falls back to a page starting with "<!doctype html>", the bytes
  // win and the answer is "text/html" despite the name.
  if (const auto sniffed = sniff_mime_type(bytes); sniffed && *sniffed != "text/plain") return *sniffed;
  return mime_type_for_extension(path);
}

}  // namespace nuvri
