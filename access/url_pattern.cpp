/*
 * Parses URL patterns and tests URLs against them. Parsing finds the end of the protocol, compiles
 * it to learn whether it covers a special scheme, splits the remaining text into components, and
 * compiles each into a list of parts. Testing brings the URL's port and path into the same normal
 * form and requires all six components to accept their whole value. Default ports are dropped on
 * both sides, so the two steps must stay in agreement.
 */
#include "access/url_pattern.h"

#include <algorithm>
#include <array>
#include <optional>

namespace nuvri {
namespace {

// Schemes with their default port as text; an empty string means there is none.
struct SpecialScheme {
  std::string_view name;
  std::string_view default_port;
};
constexpr std::array<SpecialScheme, 6> kSpecialSchemes{{
    {"ftp", "21"}, {"file", ""}, {"http", "80"}, {"https", "443"}, {"ws", "80"}, {"wss", "443"},
}};

// Bytes from 0x80 up count as name characters, so UTF-8 letters can appear in group names. The
// cast is needed because plain char may be signed, which would make those bytes negative.
bool is_name_start(char c) {
  const auto u = static_cast<unsigned char>(c);
  return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || u == '_' || u == '$' || u >= 0x80;
}
bool is_name_char(char c) { return is_name_start(c) || (c >= '0' && c <= '9'); }

char ascii_lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

std::string error_in(std::string_view source, std::string_view problem) {
  return "invalid URL pattern \"" + std::string(source) + "\": " + std::string(problem);
}

// Splitting the constructor string into component pattern texts. Which
// components an unwritten part defaults to follows the standard's parser:
// a component the string never reaches stays a wildcard, except where
// writing a later component implies an empty earlier one.
class ConstructorStringSplitter {
 public:
  enum class State : std::uint8_t { hostname, port, pathname, search, hash, done };

  ConstructorStringSplitter(std::string_view source, bool special) : source_(source), special_(special) {}

  std::expected<void, std::string> split(std::size_t start, State first) {
    state_ = first;
    bool previous_is_part = false;
    int bracket_depth = 0;
    for (std::size_t i = start; i < source_.size(); ++i) {
      const char c = source_[i];
      if (c == '\\') {
        if (i + 1 >= source_.size()) return std::unexpected(error_in(source_, "trailing backslash escapes nothing"));
        current_ += source_.substr(i, 2);
        ++i;
        previous_is_part = false;
        continue;
      }
      // Must come before the port check: a colon followed by a letter starts a group such as
      // ":sub", while ":8080" falls through and ends the hostname.
      if (c == ':' && i + 1 < source_.size() && is_name_start(source_[i + 1])) {
        std::size_t end = i + 1;
        while (end < source_.size() && is_name_char(source_[end])) ++end;
        current_ += source_.substr(i, end - i);
        i = end - 1;
        previous_is_part = true;
        continue;
      }
      if (c == '?' && previous_is_part) {
        // After a wildcard or group "?" is a modifier, not the search prefix.
        return std::unexpected(error_in(source_, "modifiers are not supported"));
      }
      const bool in_authority = state_ == State::hostname || state_ == State::port;
      if (in_authority && c == '@') return std::unexpected(error_in(source_, "user info is not supported"));
      // Colons inside brackets belong to an IPv6 address, so "[::1]:80" splits at the last colon.
      if (state_ == State::hostname && c == '[') ++bracket_depth;
      if (state_ == State::hostname && c == ']') --bracket_depth;

      if (state_ == State::hostname && c == ':' && bracket_depth == 0) {
        change(State::port);
      } else if (in_authority && c == '/') {
        change(State::pathname);
        // The slash is part of the path and is kept, whereas ":", "?" and "#" are dropped as
        // separators.
        current_ += c;
      } else if ((in_authority || state_ == State::pathname) && c == '?') {
        change(State::search);
      } else if (state_ != State::hash && c == '#') {
        change(State::hash);
      } else {
        current_ += c;
      }
      previous_is_part = c == '*';
    }
    change(State::done);
    // A hostname written without a port means the default port, so the port becomes empty instead
    // of a wildcard.
    if (hostname && !port) port = std::string();
    return {};
  }

  // The protocol ended and the string goes straight on with a path: an
  // opaque URL such as "mailto:*" has an empty host.
  void protocol_then_pathname() { hostname = std::string(); }

  std::optional<std::string> hostname;
  std::optional<std::string> port;
  std::optional<std::string> pathname;
  std::optional<std::string> search;
  std::optional<std::string> hash;

 private:
  void change(State next) {
    switch (state_) {
      case State::hostname: hostname = std::move(current_); break;
      case State::port: port = std::move(current_); break;
      case State::pathname: pathname = std::move(current_); break;
      case State::search: search = std::move(current_); break;
      case State::hash: hash = std::move(current_); break;
      case State::done: break;
    }
    // A moved-from string has unspecified content, so it is cleared before the next component is
    // collected.
    current_.clear();
    if (next == State::done) return;
    const bool before_path = state_ == State::hostname || state_ == State::port;
    if (before_path && (next == State::search || next == State::hash) && !pathname) {
      pathname = special_ ? "/" : "";
    }
    if (state_ != State::search && next == State::hash && !search) search = std::string();
    state_ = next;
  }

  std::string_view source_;
  bool special_;
  State state_ = State::hostname;
  std::string current_;
};

// Paths are compared as a browser would load them: "." and ".." segments
// (also percent-encoded) are resolved.
std::string remove_dot_segments(std::string_view path) {
  auto is_dot = [](std::string_view s) { return s == "." || s == "%2e" || s == "%2E"; };
  auto is_dot_dot = [](std::string_view s) {
    return s == ".." || s == ".%2e" || s == ".%2E" || s == "%2e." || s == "%2E." || s == "%2e%2e" ||
           s == "%2E%2E" || s == "%2e%2E" || s == "%2E%2e";
  };
  std::vector<std::string_view> kept;
  std::string_view rest = path.substr(1);
  while (true) {
    const auto slash = rest.find('/');
    const std::string_view segment = rest.substr(0, slash);
    const bool last = slash == std::string_view::npos;
    if (is_dot(segment)) {
      // A final "." or ".." leaves an empty segment so that the trailing slash survives: "/a/b/.."
      // becomes "/a/".
      if (last) kept.emplace_back();
    } else if (is_dot_dot(segment)) {
      if (!kept.empty()) kept.pop_back();
      if (last) kept.emplace_back();
    } else {
      kept.push_back(segment);
    }
    if (last) break;
    rest = rest.substr(slash + 1);
  }
  std::string result;
  for (const std::string_view segment : kept) {
    result += '/';
    result += segment;
  }
  return result.empty() ? "/" : result;
}

const SpecialScheme* find_special(std::string_view scheme) {
  const auto found = std::ranges::find(kSpecialSchemes, scheme, &SpecialScheme::name);
  return found == kSpecialSchemes.end() ? nullptr : &*found;
}

}  // namespace

std::expected<UrlPattern::Component, std::string> UrlPattern::compile_component(std::string_view name,
                                                                                std::string text,
                                                                                char delimiter,
                                                                                bool lower_fixed) {
  auto fail = [&](std::string_view problem) {
    return std::unexpected("invalid " + std::string(name) + " pattern \"" + text + "\": " + std::string(problem));
  };
  Component component;
  component.delimiter = delimiter;
  std::string pending;
  std::vector<std::string> group_names;
  bool previous_is_part = false;
  auto flush = [&] {
    if (!pending.empty()) component.parts.push_back({Part::Kind::fixed, std::move(pending)});
    pending.clear();
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\\') {
      if (i + 1 >= text.size()) return fail("trailing backslash escapes nothing");
      // The escaped character is taken literally whatever it is, so "\*" adds a star to the fixed
      // text.
      pending += lower_fixed ? ascii_lower(text[i + 1]) : text[i + 1];
      ++i;
      previous_is_part = false;
    } else if (c == '*') {
      // A star directly after a wildcard or group would be a repeat modifier, so "**" and ":id*"
      // are refused.
      if (previous_is_part) return fail("modifiers are not supported");
      flush();
      component.parts.push_back({Part::Kind::full, {}});
      previous_is_part = true;
    } else if (c == ':' && i + 1 < text.size() && is_name_start(text[i + 1])) {
      std::size_t end = i + 1;
      while (end < text.size() && is_name_char(text[end])) ++end;
      std::string group{text.substr(i + 1, end - i - 1)};
      if (std::ranges::find(group_names, group) != group_names.end()) return fail("duplicate group name " + group);
      group_names.push_back(std::move(group));
      flush();
      component.parts.push_back({Part::Kind::segment, {}});
      i = end - 1;
      previous_is_part = true;
    } else if (c == '?' || c == '+') {
      return fail(previous_is_part ? "modifiers are not supported"
                                   : "\"" + std::string(1, c) + "\" must be escaped");
    } else if (c == '(' || c == ')' || c == '{' || c == '}') {
      return fail("groups are not supported");
    } else {
      pending += lower_fixed ? ascii_lower(c) : c;
      previous_is_part = false;
    }
  }
  flush();
  // Moved only now because `fail` quotes the text in its messages.
  component.text = std::move(text);
  return component;
}

// Follows all possible match positions at once, so several wildcards need no backtracking and the
// work grows with parts times length. With fixed "/users/" and a segment, "/users/42" goes from
// position 0 to 7, then to 8 and 9; 9 is the full length, so it matches. Without parts only the
// empty value is accepted.
bool UrlPattern::Component::accepts(std::string_view value) const {
  if (parts.size() == 1 && parts.front().kind == Part::Kind::full) return true;
  // reach[p]: the parts so far can match value[0, p).
  const std::size_t n = value.size();
  std::vector<char> reach(n + 1, 0);
  std::vector<char> next(n + 1, 0);
  reach[0] = 1;
  for (const Part& part : parts) {
    std::ranges::fill(next, 0);
    switch (part.kind) {
      case Part::Kind::fixed:
        // Written as a sum because `n` minus the part length would wrap around for a value shorter
        // than the part.
        for (std::size_t p = 0; p + part.text.size() <= n; ++p) {
          if (reach[p] && value.substr(p, part.text.size()) == part.text) next[p + part.text.size()] = 1;
        }
        break;
      case Part::Kind::full: {
        // A full wildcard may match nothing, so every position from the first reachable one onward
        // is reachable. If none is, nothing is filled.
        const auto first = std::ranges::find(reach, 1);
        std::fill(next.begin() + (first - reach.begin()), next.end(), 1);
        break;
      }
      case Part::Kind::segment: {
        // One or more characters, none of them the delimiter.
        bool open = false;
        for (std::size_t q = 1; q <= n; ++q) {
          // A segment may begin at any reachable position and stays open until it meets the
          // delimiter; '\0' means there is no delimiter to stop it.
          open = (open || reach[q - 1]) && (delimiter == '\0' || value[q - 1] != delimiter);
          next[q] = open ? 1 : 0;
        }
        break;
      }
    }
    // `next` now holds the old positions, which the fill at the top of the loop clears.
    std::swap(reach, next);
  }
  return reach[n] != 0;
}

// Fails on the first problem found and otherwise returns a pattern with all six components
// compiled.
std::expected<UrlPattern, std::string> UrlPattern::parse(std::string_view constructor_string) {
  const std::string_view source = constructor_string;

  // The protocol ends at the first ":" that does not start a group.
  std::size_t colon = std::string_view::npos;
  for (std::size_t i = 0; i < source.size(); ++i) {
    const char c = source[i];
    if (c == '\\') {
      ++i;
    } else if (c == '/' || c == '?' || c == '#') {
      break;
    } else if (c == ':') {
      if (i + 1 < source.size() && is_name_start(source[i + 1])) {
        while (i + 1 < source.size() && is_name_char(source[i + 1])) ++i;
      } else {
        colon = i;
        break;
      }
    }
  }
  if (colon == std::string_view::npos || colon == 0) {
    return std::unexpected(error_in(source, "a protocol is required (relative patterns are not supported)"));
  }

  UrlPattern pattern;
  pattern.source_ = std::string(source);
  auto protocol = compile_component("protocol", std::string(source.substr(0, colon)), '\0', true);
  if (!protocol) return std::unexpected(std::move(protocol.error()));
  pattern.protocol_ = std::move(*protocol);
  // Asks the compiled pattern, so a wildcard protocol counts as special because it accepts
  // "https".
  const bool special = std::ranges::any_of(
      kSpecialSchemes, [&](const SpecialScheme& scheme) { return pattern.protocol_.accepts(scheme.name); });

  ConstructorStringSplitter splitter(source, special);
  std::size_t rest = colon + 1;
  auto first = ConstructorStringSplitter::State::pathname;
  if (source.substr(rest).starts_with("//")) {
    rest += 2;
    first = ConstructorStringSplitter::State::hostname;
  } else if (special) {
    // A special scheme has a host even when the slashes are left out, so reading starts at the
    // hostname.
    first = ConstructorStringSplitter::State::hostname;
  } else {
    splitter.protocol_then_pathname();
  }
  if (auto split = splitter.split(rest, first); !split) return std::unexpected(std::move(split.error()));

  std::string port = splitter.port.value_or("*");
  // Compares the written protocol text, so "https" drops port 443 while a "*" protocol keeps it.
  if (const SpecialScheme* scheme = find_special(pattern.protocol_.text);
      scheme != nullptr && port == scheme->default_port) {
    port.clear();
  }
  std::string pathname = splitter.pathname.value_or("*");
  // Chosen before the path is moved into the table below. With "/" as delimiter ":id" covers one
  // path segment; an opaque path has no segments to stop at.
  const char path_delimiter = (special || pathname.starts_with('/')) ? '/' : '\0';

  struct Pending {
    Component* target;
    std::string_view name;
    std::string text;
    char delimiter;
    bool lower_fixed;
  };
  // Components never reached by the splitter become "*". Segments in a hostname stop at ".", so
  // ":sub.example.com" accepts "a.example.com" but not "a.b.example.com". The targets point into
  // the local `pattern`, which must stay in place until the loop below is done.
  std::array<Pending, 5> pending{{
      {&pattern.hostname_, "hostname", splitter.hostname.value_or("*"), '.', true},
      {&pattern.port_, "port", std::move(port), '\0', false},
      {&pattern.pathname_, "pathname", std::move(pathname), path_delimiter, false},
      {&pattern.search_, "search", splitter.search.value_or("*"), '\0', false},
      {&pattern.hash_, "hash", splitter.hash.value_or("*"), '\0', false},
  }};
  for (Pending& item : pending) {
    auto compiled = compile_component(item.name, std::move(item.text), item.delimiter, item.lower_fixed);
    if (!compiled) return std::unexpected(std::move(compiled.error()));
    *item.target = std::move(*compiled);
  }
  return pattern;
}

bool UrlPattern::test(const Url& url) const {
  const SpecialScheme* scheme = find_special(url.scheme());
  std::string port;
  if (url.port()) port = std::to_string(*url.port());
  if (scheme != nullptr && port == scheme->default_port) port.clear();

  std::string pathname = url.path();
  if (pathname.starts_with('/')) pathname = remove_dot_segments(pathname);
  // A special URL without a path is the same as one with "/", which lets it match a pattern
  // written with the slash.
  if (scheme != nullptr && pathname.empty()) pathname = "/";

  // A missing query or fragment is tested as empty text, which both "*" and an empty component
  // accept.
  return protocol_.accepts(url.scheme()) && hostname_.accepts(url.host()) && port_.accepts(port) &&
         pathname_.accepts(pathname) && search_.accepts(url.query().value_or("")) &&
         hash_.accepts(url.fragment().value_or(""));
}

}  // namespace nuvri
