/*
 * Checks how a MIME type is picked from an asset's bytes and path. sniff_mime_type() looks at the
 * leading bytes alone and gives nothing when unsure; choose_mime_type() puts an .svg path first,
 * then that signature, then the extension after the last dot, and ends at text/html. The cases
 * pair bytes with paths so that one source has to win over another.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "tests/unit/web/assets/assets_fixture.h"
#include "web/assets/mime.h"

namespace nuvri {
namespace {

using namespace std::string_literals;
using test::bytes_of;

std::optional<std::string_view> sniff(const std::string& text) { return sniff_mime_type(bytes_of(text)); }

TEST(SniffMimeType, RecognisesLeadingSignatures) {
  // The s suffix keeps the zero bytes: a plain literal would be cut at its first one. The mp4
  // bytes are split because \x18 would otherwise take the f of ftyp as a hex digit. RIFF alone
  // does not settle a type; the four letters after the size field tell WEBP from WAVE.
  const struct {
    std::string bytes;
    std::string_view mime;
  } cases[] = {
      {"\x89PNG\r\n\x1A\n\0\0\0\rIHDR"s, "image/png"},
      {"\xFF\xD8\xFF\xE0\0\x10JFIF"s, "image/jpeg"},
      {"GIF87a\x01\0"s, "image/gif"},
      {"GIF89a\x01\0"s, "image/gif"},
      {"RIFF\x24\0\0\0WEBPVP8 "s, "image/webp"},
      {"RIFF\x24\0\0\0WAVEfmt "s, "audio/wav"},
      {"BM\x36\0\0\0\0\0\0\0\x36\0\0\0\x28\0\0\0"s, "image/bmp"},
      {"\0\0\x01\0\x01\0\x10\x10"s, "image/vnd.microsoft.icon"},
      {"%PDF-1.7\n"s, "application/pdf"},
      {"PK\x03\x04\x14\0"s, "application/zip"},
      {"\x1F\x8B\x08\0"s, "application/gzip"},
      {"wOFF\0\x01\0\0"s, "font/woff"},
      {"wOF2\0\x01\0\0"s, "font/woff2"},
      {"\0\0\0\x18" "ftypisom"s, "video/mp4"},
      {"\x1A\x45\xDF\xA3\x9F"s, "video/webm"},
      {"OggS\0\x02"s, "audio/ogg"},
      {"ID3\x04\0"s, "audio/mpeg"},
      {"\xFF\xFB\x90\x64"s, "audio/mpeg"},
      {"#!/bin/sh\necho hi\n"s, "text/x-shellscript"},
      {"<!DOCTYPE HTML>\n<p>x"s, "text/html"},
      {" \t\r\n<HtMl lang=fr>"s, "text/html"},
      {"<p>hello</p>"s, "text/html"},
      {"<!-- note -->"s, "text/html"},
      {"<?xml version=\"1.0\"?><a/>"s, "text/xml"},
  };
  for (const auto& c : cases) EXPECT_EQ(sniff(c.bytes), std::optional(c.mime)) << c.bytes;
}

TEST(SniffMimeType, SaysNothingWithoutAClearSignature) {
  // Leading blanks are passed over for an HTML tag but not for a script line: " #!/bin/sh" is
  // unknown here, while blanks before <HtMl are accepted above.
  for (const std::string& text : {
           "\xEF\xBB\xBF<!doctype html>\n"s,  // a byte-order mark defeats the HTML test
           "<article>text</article>"s,        // "<a" needs a space or ">" after it
           "<p"s,                             // nothing after the tag name
           "BMW and other cars"s,             // "BM" without a bitmap header
           "body { margin: 0 }"s,
           " #!/bin/sh"s,
           ""s,
       }) {
    EXPECT_EQ(sniff(text), std::nullopt) << text;
  }
}

TEST(ChooseMimeType, PathDecidesSvgThenSignatureThenExtension) {
  // These eight bytes are enough for a PNG match without the rest of the header.
  const std::string png = "\x89PNG\r\n\x1A\n"s;
  // Starts with a byte-order mark, so it is not recognised as HTML and missing.json keeps its JSON
  // type.
  const std::string page = test::kPlaceholderPage;
  // The word plain has no signature, so the extension decides. In v1.2/readme the text after the
  // last dot is 2/readme, which is no known extension, so it gets text/html.
  const struct {
    std::string bytes;
    std::string_view path;
    std::string_view mime;
  } cases[] = {
      {png, "icons/logo.svg", "image/svg+xml"},  // svg by path, even over a signature
      {"<svg xmlns='http://www.w3.org/2000/svg'/>", "logo.svg", "image/svg+xml"},
      {png, "style.css", "image/png"},
      {"<p>hi</p>", "notes.txt", "text/html"},
      {"plain", "app.js", "text/javascript"},
      {"plain", "app.mjs", "text/javascript"},
      {"plain", "site.css", "text/css"},
      {"plain", "site.less", "text/css"},
      {"plain", "site.sass", "text/css"},
      {"plain", "site.styl", "text/css"},
      {"plain", "rows.csv", "text/csv"},
      {"plain", "page.html", "text/html"},
      {"plain", "favicon.ico", "image/vnd.microsoft.icon"},
      {"plain", "data.json", "application/json"},
      {"plain", "meta.jsonld", "application/ld+json"},
      {"plain", "clip.mp4", "video/mp4"},
      {"plain", "letter.rtf", "application/rtf"},
      {"plain", "readme.txt", "text/plain"},
      {"plain", "blob.bin", "application/octet-stream"},
      {"plain", "app.min.js", "text/javascript"},  // the last "." counts
      {"plain", "logo.png", "text/html"},          // not in the extension table
      {"plain", "archive.tar.gz", "text/html"},
      {"plain", "v1.2/readme", "text/html"},
      {"plain", "readme", "text/html"},
      {page, "index.html", "text/html"},
      {page, "missing.json", "application/json"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(choose_mime_type(bytes_of(c.bytes), c.path), c.mime) << c.path;
  }
}

}  // namespace
}  // namespace nuvri
