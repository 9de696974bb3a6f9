#include "access/glob.h"

#include <algorithm>

namespace nuvri {
namespace {

struct Decoded {
  char32_t value;
  std::size_t length;
};

// Decodes the UTF-8 character at `i` so that `?` stands for one character,
// not one byte. A byte that does not start a valid sequence is taken as a
// character of its own, which keeps every text matchable.
Decoded decode_at(std::string_view text, std::size_t i) {
  const auto lead = static_cast<unsigned char>(text[i]);
  if (lead < 0x80) return {lead, 1};
  std::size_t length = 0;
  char32_t value = 0;
  if ((lead & 0xE0U) == 0xC0U && lead >= 0xC2U) {
    length = 2;
    value = lead & 0x1FU;
  } else if ((lead & 0xF0U) == 0xE0U) {
    length = 3;
    value = lead & 0x0FU;
  } else if ((lead & 0xF8U) == 0xF0U && lead <= 0xF4U) {
    length = 4;
    value = lead & 0x07U;
  } else {
    return {lead, 1};
  }
  if (i + length > text.size()) return {lead, 1};
  for (std::size_t k = 1; k < length; ++k) {
    const auto next = static_cast<unsigned char>(text[i + k]);
    if ((next & 0xC0U) != 0x80U) return {lead, 1};
    value = (value << 6) | (next & 0x3FU);
  }
  // Overlong forms, surrogates and values past U+10FFFF are not characters.
  if ((length == 3 && value < 0x800) || (length == 4 && (value < 0x10000 || value > 0x10FFFF)) ||
      (value >= 0xD800 && value <= 0xDFFF)) {
    return {lead, 1};
  }
  return {value, length};
}

std::u32string decode_utf8(std::string_view text) {
  std::u32string out;
  for (std::size_t i = 0; i < text.size();) {
    const Decoded decoded = decode_at(text, i);
    out.push_back(decoded.value);
    i += decoded.length;
  }
  return out;
}

std::string describe(std::string_view pattern, std::string_view problem) {
  return "invalid glob pattern \"" + std::string(pattern) + "\": " + std::string(problem);
}

}  // namespace

std::expected<GlobPattern, std::string> GlobPattern::compile(std::string_view pattern) {
  const std::u32string chars = decode_utf8(pattern);
  GlobPattern glob;
  glob.source_ = std::string(pattern);

  std::size_t i = 0;
  while (i < chars.size()) {
    const char32_t c = chars[i];
    if (c == U'*') {
      // Runs of stars mean the same as one; keeping one saves backtracking.
      if (glob.tokens_.empty() || glob.tokens_.back().kind != Token::Kind::any_run) {
        glob.tokens_.push_back({.kind = Token::Kind::any_run});
      }
      ++i;
    } else if (c == U'?') {
      glob.tokens_.push_back({.kind = Token::Kind::any_one});
      ++i;
    } else if (c == U'\\') {
      if (i + 1 >= chars.size()) return std::unexpected(describe(pattern, "trailing backslash escapes nothing"));
      glob.tokens_.push_back({.kind = Token::Kind::literal, .literal = chars[i + 1]});
      i += 2;
    } else if (c == U'[') {
      Token token{.kind = Token::Kind::char_class};
      std::size_t j = i + 1;
      if (j < chars.size() && (chars[j] == U'!' || chars[j] == U'^')) {
        token.negated = true;
        ++j;
      }
      // A "]" right after the opening (or its negation) is a member, not the end.
      bool first = true;
      bool closed = false;
      while (j < chars.size()) {
        char32_t low = chars[j];
        if (low == U']' && !first) {
          closed = true;
          break;
        }
        first = false;
        if (low == U'\\') {
          if (j + 1 >= chars.size()) break;
          low = chars[++j];
        }
        ++j;
        char32_t high = low;
        if (j + 1 < chars.size() && chars[j] == U'-' && chars[j + 1] != U']') {
          high = chars[j + 1];
          j += 2;
          if (high == U'\\') {
            if (j >= chars.size()) break;
            high = chars[j++];
          }
          if (high < low) return std::unexpected(describe(pattern, "character range is out of order"));
        }
        token.ranges.push_back({low, high});
      }
      if (!closed) return std::unexpected(describe(pattern, "unclosed \"[\""));
      glob.tokens_.push_back(std::move(token));
      i = j + 1;
    } else {
      glob.tokens_.push_back({.kind = Token::Kind::literal, .literal = c});
      ++i;
    }
  }
  return glob;
}

bool GlobPattern::token_accepts(const Token& token, char32_t c) const {
  switch (token.kind) {
    case Token::Kind::literal:
      return token.literal == c;
    case Token::Kind::any_one:
      return true;
    case Token::Kind::char_class: {
      const bool member =
          std::ranges::any_of(token.ranges, [c](const Range& range) { return range.first <= c && c <= range.last; });
      return member != token.negated;
    }
    case Token::Kind::any_run:
      break;
  }
  return false;
}

bool GlobPattern::matches(std::string_view text) const {
  // Every token but `*` consumes exactly one character, so on a mismatch it
  // is enough to let the latest `*` swallow one more character and retry:
  // an earlier star can never do better than the latest one. Positions are
  // byte offsets; characters are decoded as they are reached.
  std::size_t t = 0;
  std::size_t c = 0;
  std::size_t star_token = tokens_.size();
  std::size_t star_char = 0;
  while (c < text.size()) {
    if (t < tokens_.size() && tokens_[t].kind == Token::Kind::any_run) {
      star_token = t++;
      star_char = c;
      continue;
    }
    const Decoded current = decode_at(text, c);
    if (t < tokens_.size() && token_accepts(tokens_[t], current.value)) {
      ++t;
      c += current.length;
    } else if (star_token != tokens_.size()) {
      t = star_token + 1;
      star_char += decode_at(text, star_char).length;
      c = star_char;
    } else {
      return false;
    }
  }
  while (t < tokens_.size() && tokens_[t].kind == Token::Kind::any_run) ++t;
  return t == tokens_.size();
}

}  // namespace nuvri
