#pragma once
// Shell-style glob patterns for window and web view labels, matched against
// the whole text and case-sensitively. `*` crosses "/" and matches a leading
// ".", since labels are not paths.
#include <cstdint>
#include <expected>
#include <string>
#include <string_view>
#include <vector>

namespace nuvri {

class GlobPattern {
 public:
  // Fails on an unclosed "[", a reversed range or a trailing backslash.
  static std::expected<GlobPattern, std::string> compile(std::string_view pattern);

  bool matches(std::string_view text) const;
  const std::string& source() const { return source_; }

  friend bool operator==(const GlobPattern& a, const GlobPattern& b) { return a.source_ == b.source_; }

 private:
  struct Range {
    char32_t first;
    char32_t last;
  };
  struct Token {
    enum class Kind : std::uint8_t { literal, any_one, any_run, char_class };
    Kind kind;
    char32_t literal = 0;
    bool negated = false;
    std::vector<Range> ranges{};
  };

  GlobPattern() = default;
  bool token_accepts(const Token& token, char32_t c) const;

  std::string source_;
  std::vector<Token> tokens_;
};

}  // namespace nuvri
