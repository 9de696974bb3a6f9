#pragma once
// URL patterns for rules that admit remote pages, after the URL Pattern
// standard's constructor-string form ("https://*.example.com/*") and its
// per-component matching. Supported syntax: fixed text, backslash escapes,
// the full wildcard `*` and named groups `:name`. Regular-expression groups,
// `{...}` groups, modifiers, user info and relative patterns are refused at
// compile time rather than half-supported.
#include <cstdint>
#include <expected>
#include <string>
#include <string_view>
#include <vector>

#include "settings/url.h"

namespace nuvri {

class UrlPattern {
 public:
  static std::expected<UrlPattern, std::string> parse(std::string_view constructor_string);

  // Whether every component of `url` matches, case-sensitively; the URL's
  // components are taken in their canonical form (default port as "",
  // "." and ".." segments resolved, "/" for an empty special-scheme path).
  bool test(const Url& url) const;

  const std::string& source() const { return source_; }
  // The component patterns after defaults were filled in, for diagnostics.
  const std::string& protocol() const { return protocol_.text; }
  const std::string& hostname() const { return hostname_.text; }
  const std::string& port() const { return port_.text; }
  const std::string& pathname() const { return pathname_.text; }
  const std::string& search() const { return search_.text; }
  const std::string& hash() const { return hash_.text; }

  friend bool operator==(const UrlPattern& a, const UrlPattern& b) { return a.source_ == b.source_; }

 private:
  struct Part {
    enum class Kind : std::uint8_t { fixed, segment, full };
    Kind kind;
    std::string text;
  };
  struct Component {
    std::string text;
    std::vector<Part> parts;
    // The character a `:name` group does not cross ('\0': none).
    char delimiter = '\0';
    bool accepts(std::string_view value) const;
  };

  UrlPattern() = default;
  static std::expected<Component, std::string> compile_component(std::string_view name, std::string text,
                                                                 char delimiter, bool lower_fixed);

  std::string source_;
  Component protocol_;
  Component hostname_;
  Component port_;
  Component pathname_;
  Component search_;
  Component hash_;
};

}  // namespace nuvri
