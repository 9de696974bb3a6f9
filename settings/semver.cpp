/*
 * Converts between a version text and its three numbers and two identifier lists. parse_semver
 * makes one left-to-right pass: a single Reader holds the unread rest, each step removes what it
 * accepted, and the steps must therefore run in the order of the grammar. A step that fails yields
 * a message naming the part being read, and the parse stops there with no partial version.
 * to_string writes the same separators back and leaves out a list that is empty.
 */
#include "settings/semver.h"

#include <limits>

namespace nuvri {
namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Neither '.' nor '+' belongs to the set, which is what ends an identifier in Reader::identifiers.
bool is_identifier_char(char c) {
  return is_digit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-';
}

std::string describe_char(char c) {
  // Bytes outside printable ASCII are shown in hex to keep the message readable, so a tab becomes
  // "byte 0x09". The casts matter where char is signed: a byte such as 0xc3 would be negative and
  // make a wrong index into kHex.
  if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7f) {
    static constexpr char kHex[] = "0123456789abcdef";
    const auto byte = static_cast<unsigned char>(c);
    return std::string("byte 0x") + kHex[byte >> 4] + kHex[byte & 0xf];
  }
  return std::string("character '") + c + "'";
}

// Reads from the front of `rest`, leaving what follows the consumed part.
class Reader {
 public:
  explicit Reader(std::string_view text) : rest_(text) {}

  bool at_end() const { return rest_.empty(); }
  // Needs a non-empty rest, as front() on an empty view is undefined; callers test at_end() first.
  char peek() const { return rest_.front(); }
  void skip() { rest_.remove_prefix(1); }

  std::expected<std::uint64_t, std::string> number(std::string_view what) {
    if (at_end()) return std::unexpected("unexpected end of input while parsing " + std::string(what));
    if (!is_digit(peek())) {
      return std::unexpected("unexpected " + describe_char(peek()) + " while parsing " + std::string(what));
    }
    // "0" alone and the "0" of "0.1" pass, because no digit follows; "01" is refused.
    if (peek() == '0' && rest_.size() > 1 && is_digit(rest_[1])) {
      return std::unexpected("invalid leading zero in " + std::string(what));
    }
    std::uint64_t value = 0;
    constexpr auto max = std::numeric_limits<std::uint64_t>::max();
    while (!at_end() && is_digit(peek())) {
      const auto digit = static_cast<std::uint64_t>(peek() - '0');
      // Tested before multiplying, since unsigned overflow would wrap silently. The maximum is
      // 18446744073709551615: after 1844674407370955161 a digit 5 still fits, while 6 lowers the
      // limit to 1844674407370955160 and fails.
      if (value > (max - digit) / 10) {
        return std::unexpected("value of " + std::string(what) + " exceeds " + std::to_string(max));
      }
      value = value * 10 + digit;
      skip();
    }
    return value;
  }

  std::expected<void, std::string> expect(char c, std::string_view after) {
    if (at_end()) return std::unexpected("unexpected end of input after " + std::string(after));
    if (peek() != c) {
      return std::unexpected("unexpected " + describe_char(peek()) + " after " + std::string(after) + ", expected '" +
                             std::string(1, c) + "'");
    }
    skip();
    return {};
  }

  // Dot-separated identifiers up to `stop` (or the end).
  std::expected<std::vector<std::string>, std::string> identifiers(std::string_view what, bool numeric_rules,
                                                                   char stop) {
    std::vector<std::string> result;
    while (true) {
      std::string identifier;
      while (!at_end() && is_identifier_char(peek())) {
        identifier += peek();
        skip();
      }
      // Catches "1.0.0-", "1.0.0-a..b" and a trailing dot, and also a segment that begins with a
      // character outside the identifier set.
      if (identifier.empty()) return std::unexpected("empty identifier segment in " + std::string(what));
      // Only wholly numeric identifiers are affected: "01" fails, "0" and "0a" pass. Build
      // metadata is read without this rule, so "+001" is kept as written.
      if (numeric_rules && identifier.size() > 1 && identifier.front() == '0' &&
          identifier.find_first_not_of("0123456789") == std::string::npos) {
        return std::unexpected("invalid leading zero in " + std::string(what));
      }
      result.push_back(std::move(identifier));
      // The stop character stays unread, so the caller can see it and go on with the next part.
      if (at_end() || peek() == stop) return result;
      if (peek() != '.') return std::unexpected("unexpected " + describe_char(peek()) + " in " + std::string(what));
      skip();
    }
  }

 private:
  std::string_view rest_;
};

void append_joined(std::string& out, char lead, const std::vector<std::string>& identifiers) {
  if (identifiers.empty()) return;
  out += lead;
  for (std::size_t i = 0; i < identifiers.size(); ++i) {
    if (i != 0) out += '.';
    out += identifiers[i];
  }
}

}  // namespace

std::expected<SemanticVersion, std::string> parse_semver(std::string_view text) {
  if (text.empty()) return std::unexpected(std::string("empty string, expected a semver version"));
  Reader in(text);
  SemanticVersion version;

  auto major = in.number("major version number");
  if (!major) return std::unexpected(major.error());
  if (auto dot = in.expect('.', "major version number"); !dot) return std::unexpected(dot.error());
  auto minor = in.number("minor version number");
  if (!minor) return std::unexpected(minor.error());
  if (auto dot = in.expect('.', "minor version number"); !dot) return std::unexpected(dot.error());
  auto patch = in.number("patch version number");
  if (!patch) return std::unexpected(patch.error());
  version.major = *major;
  version.minor = *minor;
  version.patch = *patch;

  // Pre-release has to be tried before build metadata. Once '+' is read, a '-' is an ordinary
  // identifier character, so "1.0.0+a-b" has the build identifier "a-b" and no pre-release.
  if (!in.at_end() && in.peek() == '-') {
    in.skip();
    auto pre = in.identifiers("pre-release identifier", true, '+');
    if (!pre) return std::unexpected(pre.error());
    version.pre_release = std::move(*pre);
  }
  if (!in.at_end() && in.peek() == '+') {
    in.skip();
    auto build = in.identifiers("build metadata", false, '\0');
    if (!build) return std::unexpected(build.error());
    version.build_metadata = std::move(*build);
  }
  if (!in.at_end()) {
    return std::unexpected("unexpected " + describe_char(in.peek()) + " after patch version number");
  }
  return version;
}

std::string to_string(const SemanticVersion& version) {
  std::string out =
      std::to_string(version.major) + '.' + std::to_string(version.minor) + '.' + std::to_string(version.patch);
  append_joined(out, '-', version.pre_release);
  append_joined(out, '+', version.build_metadata);
  return out;
}

}  // namespace nuvri
