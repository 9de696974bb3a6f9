#pragma once
// What the fuzz targets share: a property check that stops the run with a
// readable reason, and the small readers the checks need to look at what a
// parser produced (UTF-8 validity, JavaScript string literals).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <source_location>
#include <string>
#include <string_view>
#include <vector>

namespace nuvri::fuzz {

// A broken property is a finding like a crash: libFuzzer keeps the input
// that led here.
[[noreturn]] inline void fail(std::string_view reason, std::source_location where = std::source_location::current()) {
  std::fprintf(stderr, "property broken at %s:%u: %.*s\n", where.file_name(), static_cast<unsigned>(where.line()),
               static_cast<int>(reason.size()), reason.data());
  std::abort();
}

inline void check(bool holds, std::string_view reason, std::source_location where = std::source_location::current()) {
  if (!holds) fail(reason, where);
}

inline std::string text_of(const std::vector<std::uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }
inline std::vector<std::uint8_t> bytes_of(std::string_view text) { return {text.begin(), text.end()}; }

// Well-formed UTF-8: no overlong forms, no surrogates, nothing past U+10FFFF.
inline bool is_utf8(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t length = 1;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead < 0x80) {
      ++i;
      continue;
    }
    if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      if (lead == 0xE0) low = 0xA0;
      if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      if (lead == 0xF0) low = 0x90;
      if (lead == 0xF4) high = 0x8F;
    } else {
      return false;
    }
    if (i + length > text.size()) return false;
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if (next < low || next > high) return false;
      low = 0x80;
      high = 0xBF;
    }
    i += length;
  }
  return true;
}

// The value of a single-quoted JavaScript string literal written as
// `'...'`, read strictly: only the escapes \\ \' \n \r \u2028 \u2029 are
// accepted, and a raw quote, backslash, line break or line separator
// inside means the literal would not have been read as intended.
inline std::optional<std::string> read_single_quoted_literal(std::string_view literal) {
  if (literal.size() < 2 || literal.front() != '\'' || literal.back() != '\'') return std::nullopt;
  const std::string_view body = literal.substr(1, literal.size() - 2);
  std::string value;
  value.reserve(body.size());
  for (std::size_t i = 0; i < body.size(); ++i) {
    const char c = body[i];
    if (c == '\'' || c == '\n' || c == '\r') return std::nullopt;
    if (c == '\xE2' && i + 2 < body.size() && body[i + 1] == '\x80' && (body[i + 2] == '\xA8' || body[i + 2] == '\xA9')) {
      return std::nullopt;
    }
    if (c != '\\') {
      value.push_back(c);
      continue;
    }
    const std::string_view rest = body.substr(i + 1);
    if (rest.starts_with('\\')) {
      value.push_back('\\');
    } else if (rest.starts_with('\'')) {
      value.push_back('\'');
    } else if (rest.starts_with('n')) {
      value.push_back('\n');
    } else if (rest.starts_with('r')) {
      value.push_back('\r');
    } else if (rest.starts_with("u2028")) {
      value.append("\xE2\x80\xA8");
      i += 4;
    } else if (rest.starts_with("u2029")) {
      value.append("\xE2\x80\xA9");
      i += 4;
    } else {
      return std::nullopt;
    }
    ++i;
  }
  return value;
}

}  // namespace nuvri::fuzz
