// Glob patterns for window and web view labels. Two halves: arbitrary
// pattern text against arbitrary labels (no crash, refusals in words), and a
// pattern built from a token list the fuzzer chooses, written out with
// escapes, compiled, and matched against labels, where the answer must be
// the one a plain dynamic-programming matcher over that token list gives.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "access/glob.h"
#include "fuzz/fuzz_check.h"

namespace nuvri::fuzz {
namespace {

// Checks GlobPattern in one of two ways, chosen by the first draw. In the first, raw text is
// compiled and matched only to see that refusals are worded and the source is kept. In the second,
// pick_tokens draws a pattern as Tokens, render writes it as text for GlobPattern::compile, and
// reference_match works straight from the tokens, so it needs no parsing of its own. Labels are
// drawn as code points: reference_match sees them as such, while the compiled pattern gets the
// append_utf8 encoding.
struct Range {
  char32_t first;
  char32_t last;
};

struct Token {
  enum class Kind : std::uint8_t { literal, any_one, any_run, char_class };
  // Decides which of the other fields count: literal for a literal, negated and ranges for a
  // char_class, none for the two wildcards.
  Kind kind;
  char32_t literal = 0;
  bool negated = false;
  std::vector<Range> ranges;
};

// Characters worth trying: the pattern syntax itself, a few letters and
// some multi-byte ones.
constexpr std::array<char32_t, 16> kAlphabet{U'a', U'b', U'm', U'*', U'?', U'[', U']', U'\\',
                                            U'-', U'!', U'^', U'/', U'.', U'\u00e9', U'\u20ac', U'\U0001F600'};

char32_t pick_char(FuzzedDataProvider& in) {
  const auto choice = in.ConsumeIntegral<std::uint8_t>();
  // 240 is 15 * 16, so each alphabet entry is reached by 15 byte values; 37 % 16 = 5 picks the
  // opening bracket. The remaining 16 values draw from nearly the whole Unicode range.
  if (choice < 240) return kAlphabet[choice % kAlphabet.size()];
  char32_t c = in.ConsumeIntegralInRange<char32_t>(1, 0x10FFFF);
  // Surrogates have no UTF-8 form, so they are replaced before append_utf8 can see them.
  if (c >= 0xD800 && c <= 0xDFFF) c = U'x';
  return c;
}

void append_utf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    // U+20AC, for instance, becomes E2 82 AC: the top 4 bits, then two groups of 6.
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

std::vector<Token> pick_tokens(FuzzedDataProvider& in) {
  std::vector<Token> tokens;
  const auto count = in.ConsumeIntegralInRange<int>(0, 12);
  for (int i = 0; i < count; ++i) {
    switch (in.ConsumeIntegralInRange<int>(0, 5)) {
      case 0: tokens.push_back({.kind = Token::Kind::any_one}); break;
      case 1: tokens.push_back({.kind = Token::Kind::any_run}); break;
      case 2: {
        Token token{.kind = Token::Kind::char_class, .negated = in.ConsumeBool()};
        const auto members = in.ConsumeIntegralInRange<int>(1, 4);
        for (int m = 0; m < members; ++m) {
          char32_t a = pick_char(in);
          char32_t b = in.ConsumeBool() ? pick_char(in) : a;
          // Ordered so that first <= last; accepts would find no member in a range running
          // backwards.
          token.ranges.push_back({std::min(a, b), std::max(a, b)});
        }
        tokens.push_back(std::move(token));
        break;
      }
      default: tokens.push_back({.kind = Token::Kind::literal, .literal = pick_char(in)}); break;
    }
  }
  return tokens;
}

// The tokens as pattern text: syntax characters escaped outside classes,
// every member escaped inside them.
std::string render(const std::vector<Token>& tokens) {
  std::string out;
  for (const Token& token : tokens) {
    switch (token.kind) {
      case Token::Kind::any_one: out.push_back('?'); break;
      case Token::Kind::any_run: out.push_back('*'); break;
      case Token::Kind::literal:
        if (token.literal == U'*' || token.literal == U'?' || token.literal == U'[' || token.literal == U'\\') {
          out.push_back('\\');
        }
        append_utf8(out, token.literal);
        break;
      case Token::Kind::char_class:
        out.push_back('[');
        if (token.negated) out.push_back('!');
        // Escaping every member keeps !, - and ] from being read as class syntax: a negated range
        // from a to m is written [!\a-\m].
        for (const Range& range : token.ranges) {
          out.push_back('\\');
          append_utf8(out, range.first);
          if (range.last != range.first) {
            out += "-\\";
            append_utf8(out, range.last);
          }
        }
        out.push_back(']');
        break;
    }
  }
  return out;
}

bool accepts(const Token& token, char32_t c) {
  switch (token.kind) {
    case Token::Kind::literal: return token.literal == c;
    case Token::Kind::any_one: return true;
    case Token::Kind::char_class: {
      const bool member = std::ranges::any_of(token.ranges, [c](const Range& r) { return r.first <= c && c <= r.last; });
      return member != token.negated;
    }
    // Not reached from reference_match, which handles any_run itself, because a run may take any
    // number of characters rather than one.
    case Token::Kind::any_run: return false;
  }
  return false;
}

// match[i][j]: tokens from i on match the text from character j on.
bool reference_match(const std::vector<Token>& tokens, const std::u32string& text) {
  const std::size_t n = tokens.size();
  const std::size_t m = text.size();
  std::vector<std::vector<char>> match(n + 1, std::vector<char>(m + 1, 0));
  match[n][m] = 1;
  // Filled from the end, since a cell depends on the row for the next token and on the cell for
  // the next character. For * then b against "ab": match[1][1] is 1 because b meets the last
  // character, match[0][1] takes that from the next row, and match[0][0] takes it from
  // match[0][1], so the text matches.
  for (std::size_t i = n; i-- > 0;) {
    for (std::size_t j = m + 1; j-- > 0;) {
      if (tokens[i].kind == Token::Kind::any_run) {
        match[i][j] = static_cast<char>(match[i + 1][j] || (j < m && match[i][j + 1]));
      } else {
        match[i][j] = static_cast<char>(j < m && accepts(tokens[i], text[j]) && match[i + 1][j + 1]);
      }
    }
  }
  return match[0][0] != 0;
}

}  // namespace
}  // namespace nuvri::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace nuvri;
  using namespace nuvri::fuzz;
  FuzzedDataProvider in(data, size);
  if (in.ConsumeBool()) {
    const std::string pattern_text = in.ConsumeRandomLengthString(64);
    const std::string label = in.ConsumeRemainingBytesAsString();
    const auto pattern = GlobPattern::compile(pattern_text);
    if (!pattern) {
      check(pattern.error().starts_with("invalid glob pattern "), "a refusal in words: " + pattern.error());
      return 0;
    }
    check(pattern->source() == pattern_text, "a pattern keeps its source");
    (void)pattern->matches(label);
    return 0;
  }

  const std::vector<Token> tokens = pick_tokens(in);
  const std::string text = render(tokens);
  const auto pattern = GlobPattern::compile(text);
  check(pattern.has_value(), "a rendered token list compiles: " + text);
  const auto labels = in.ConsumeIntegralInRange<int>(1, 4);
  for (int l = 0; l < labels; ++l) {
    std::u32string label;
    const auto length = in.ConsumeIntegralInRange<int>(0, 16);
    for (int i = 0; i < length; ++i) label.push_back(pick_char(in));
    std::string encoded;
    for (const char32_t c : label) append_utf8(encoded, c);
    // One character in the reference is one code point, so ? must take all three bytes of U+20AC.
    // The reference makes no exception for /, so a wildcard that stopped at it would fail here.
    check(pattern->matches(encoded) == reference_match(tokens, label), "the matcher agrees with the token list: " + text);
  }
  return 0;
}
