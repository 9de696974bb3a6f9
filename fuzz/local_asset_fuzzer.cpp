// The local scheme's lookup: any path a page may request, against a table
// that holds the placeholder page, one asset stored under a key of the
// fuzzer's choosing and one stored stream of arbitrary bytes. Every path
// resolves (the placeholder is the last fallback), an asset is found under
// its own key, and the type is always one the table of types names.
#include <brotli/encode.h>
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "web/assets/local_asset.h"
#include "web/assets/local_scheme.h"
#include "web/assets/mime.h"

namespace nuvri::fuzz {
namespace {

// Every type the sniffer or the extension table can give.
constexpr std::array<std::string_view, 28> kKnownTypes{
    "image/png",          "image/jpeg",       "image/gif",        "image/vnd.microsoft.icon",
    "application/pdf",    "application/zip",  "application/gzip", "font/woff",
    "font/woff2",         "video/mp4",        "video/webm",       "audio/ogg",
    "audio/mpeg",         "image/webp",       "audio/wav",        "image/bmp",
    "text/x-shellscript", "text/html",        "text/xml",         "text/javascript",
    "text/css",           "text/csv",         "application/json", "application/ld+json",
    "application/rtf",    "image/svg+xml",    "text/plain",       "application/octet-stream"};

bool is_known_type(std::string_view type) { return std::ranges::find(kKnownTypes, type) != kKnownTypes.end(); }

std::vector<std::uint8_t> brotli(const std::vector<std::uint8_t>& bytes, int quality) {
  std::vector<std::uint8_t> out(BrotliEncoderMaxCompressedSize(bytes.size()) + 16);
  std::size_t size = out.size();
  check(BrotliEncoderCompress(quality, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, bytes.size(), bytes.data(), &size,
                              out.data()) == BROTLI_TRUE,
        "the test's own compression");
  out.resize(size);
  return out;
}

std::string percent_encode(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    out.push_back('%');
    out.push_back(kHex[byte >> 4U]);
    out.push_back(kHex[byte & 0x0FU]);
  }
  return out;
}

// The documented table of types by the text after the path's last ".",
// written out here on its own so that a wrong entry in the code shows.
std::string_view documented_type_by_extension(std::string_view path) {
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 16> kDocumented{{
      {"js", "text/javascript"},       {"mjs", "text/javascript"}, {"css", "text/css"},
      {"less", "text/css"},            {"sass", "text/css"},       {"styl", "text/css"},
      {"csv", "text/csv"},             {"html", "text/html"},      {"ico", "image/vnd.microsoft.icon"},
      {"json", "application/json"},    {"jsonld", "application/ld+json"}, {"mp4", "video/mp4"},
      {"rtf", "application/rtf"},      {"svg", "image/svg+xml"},   {"txt", "text/plain"},
      {"bin", "application/octet-stream"},
  }};
  const auto dot = path.rfind('.');
  if (dot == std::string_view::npos) return "text/html";
  for (const auto& [extension, type] : kDocumented) {
    if (path.substr(dot + 1) == extension) return type;
  }
  return "text/html";
}

// Leading bytes that announce a type beyond doubt, whatever follows them.
struct Announced {
  std::string_view lead;
  std::string_view type;
};
using namespace std::string_view_literals;
constexpr std::array<Announced, 8> kAnnounced{{
    {"\x89PNG\r\n\x1A\n"sv, "image/png"},
    {"GIF89a"sv, "image/gif"},
    {"%PDF-1.7\n"sv, "application/pdf"},
    {"\x1F\x8B\x08"sv, "application/gzip"},
    {"OggS\x00"sv, "audio/ogg"},
    {"#!/bin/sh\n"sv, "text/x-shellscript"},
    {"<!DOCTYPE html>"sv, "text/html"},
    {"  <?xml version=\"1.0\"?>"sv, "text/xml"},
}};

std::vector<std::uint8_t> joined(std::string_view lead, std::span<const std::uint8_t> rest) {
  std::vector<std::uint8_t> bytes(lead.begin(), lead.end());
  bytes.insert(bytes.end(), rest.begin(), rest.end());
  return bytes;
}

// What the choice must give, from outside: a known type always; the path's
// type for an .svg path whatever the bytes; the documented table for bytes
// that announce nothing (ASCII digits do not); the announced type for bytes
// that lead with a telling signature, whatever the extension.
void check_mime_choice(std::span<const std::uint8_t> bytes, std::string_view path, std::size_t pick) {
  const std::string_view chosen = choose_mime_type(bytes, path);
  check(is_known_type(chosen), "the chosen type is a known one");
  if (path.ends_with(".svg")) {
    check(chosen == "image/svg+xml", "an .svg path is SVG whatever it holds");
    return;
  }
  std::vector<std::uint8_t> digits(bytes.begin(), bytes.end());
  for (std::uint8_t& byte : digits) byte = static_cast<std::uint8_t>('0' + byte % 10);
  check(choose_mime_type(digits, path) == documented_type_by_extension(path),
        "bytes that say nothing leave the type to the extension");
  const Announced& announced = kAnnounced[pick % kAnnounced.size()];
  check(choose_mime_type(joined(announced.lead, bytes), path) == announced.type, "a telling signature wins");
}

}  // namespace
}  // namespace nuvri::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace nuvri;
  using namespace nuvri::fuzz;
  FuzzedDataProvider in(data, size);
  const std::string key = "/" + in.ConsumeRandomLengthString(48);
  const auto content = in.ConsumeBytes<std::uint8_t>(in.ConsumeIntegralInRange<std::size_t>(0, 512));
  const auto stored_raw = in.ConsumeBytes<std::uint8_t>(in.ConsumeIntegralInRange<std::size_t>(0, 256));
  const std::string path = in.ConsumeRemainingBytesAsString();

  AssetTable::CompressedAssets assets;
  const AssetTable embedded = embedded_assets();
  assets = embedded.compressed();
  assets["/raw.bin"] = stored_raw;  // whatever the bytes, a stream that fails to decompress is absent
  assets[key] = brotli(content, static_cast<int>(content.size() % 6));
  const AssetTable table(std::move(assets));

  check_mime_choice(content, path, key.size());

  // Any path: the placeholder page at worst.
  const auto resolved = resolve_asset(table, path);
  check(resolved.has_value(), "every path resolves while the placeholder exists");
  check(is_known_type(resolved->mime_type), "the served type is a known one");
  check(!resolved->csp.has_value(), "no policy is configured");

  // The asset under its own key, written with every byte percent-encoded.
  if (!key.ends_with('/') && is_utf8(key) && key != "/raw.bin") {
    const auto found = resolve_asset(table, "/" + percent_encode(key));
    check(found.has_value(), "an asset is found by its key");
    if (key.ends_with(".html")) {
      check(is_utf8(text_of(found->bytes)), "HTML is served as text");
      if (is_utf8(text_of(content))) check(found->bytes == content, "well-formed HTML is served unchanged");
    } else {
      check(found->bytes == content, "an asset is served as stored");
    }
  }

  // The same answer through the scheme handler, with query and fragment.
  HttpRequest request{.method = "GET", .url = "shell://localhost" + path + "?q#f", .headers = {}, .body = {}};
  const auto answer = answer_local_scheme_request(table, request, "https://app.quillmark.example");
  check(answer.status == 200, "the scheme answers every request");
  check(find_header(answer.headers, "Content-Type").has_value(), "with a type");
  check(find_header(answer.headers, "Access-Control-Allow-Origin") == "https://app.quillmark.example",
        "with the web view's origin");
  return 0;
}
