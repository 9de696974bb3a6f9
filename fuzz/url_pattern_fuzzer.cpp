// URL patterns of rules that admit remote pages: any pattern text against
// any URL. Compiling never crashes, a compiled pattern keeps its source, and
// a pattern written from a URL's own components, every special character
// escaped, accepts that URL.
#include <fuzzer/FuzzedDataProvider.h>

#include <array>
#include <cctype>
#include <cstdint>
#include <string>
#include <string_view>

#include "access/url_pattern.h"
#include "fuzz/fuzz_check.h"

namespace nuvri::fuzz {
namespace {

std::string escaped(std::string_view text, std::string_view keep = "") {
  std::string out;
  for (const char c : text) {
    if (std::isalnum(static_cast<unsigned char>(c)) == 0 && keep.find(c) == std::string_view::npos) out.push_back('\\');
    out.push_back(c);
  }
  return out;
}

bool is_dot_segment(std::string segment) {
  for (char& c : segment) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  constexpr std::array<std::string_view, 6> kDots{".", "%2e", "..", ".%2e", "%2e.", "%2e%2e"};
  return std::ranges::find(kDots, segment) != kDots.end();
}

bool has_dot_segment(std::string_view path) {
  std::size_t start = 0;
  while (start <= path.size()) {
    const auto end = std::min(path.find('/', start), path.size());
    if (is_dot_segment(std::string(path.substr(start, end - start)))) return true;
    start = end + 1;
  }
  return false;
}

bool is_special(std::string_view scheme) {
  constexpr std::array<std::string_view, 6> kSpecial{"ftp", "file", "http", "https", "ws", "wss"};
  return std::ranges::find(kSpecial, scheme) != kSpecial.end();
}

// The URL's components as one pattern, or nothing for the URLs whose
// components a pattern cannot spell one to one (opaque special URLs) or that
// the matcher normalises first (dot segments).
std::optional<std::string> literal_pattern(const Url& url) {
  if (has_dot_segment(url.path())) return std::nullopt;
  std::string pattern = escaped(url.scheme()) + ":";
  if (url.has_host()) {
    pattern += "//" + escaped(url.host());
    if (url.port()) pattern += ":" + std::to_string(*url.port());
  } else if (is_special(url.scheme())) {
    return std::nullopt;
  }
  // A raw "/" is what moves the pattern from host to path. An opaque path
  // starts with an escape: ":name" right after the protocol would be a group.
  if (!url.has_host() && !url.path().empty() && std::isalnum(static_cast<unsigned char>(url.path().front())) != 0) {
    pattern += '\\';
  }
  pattern += escaped(url.path(), "/");
  if (url.query()) pattern += "?" + escaped(*url.query());
  if (url.fragment()) pattern += "#" + escaped(*url.fragment());
  return pattern;
}

}  // namespace
}  // namespace nuvri::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace nuvri;
  using namespace nuvri::fuzz;
  FuzzedDataProvider in(data, size);
  const std::string pattern_text = in.ConsumeRandomLengthString(128);
  const std::string url_text = in.ConsumeRemainingBytesAsString();

  const auto pattern = UrlPattern::parse(pattern_text);
  const auto url = Url::parse(url_text);
  if (pattern) {
    check(pattern->source() == pattern_text, "a pattern keeps its source");
    if (url) (void)pattern->test(*url);
  } else {
    check(pattern.error().starts_with("invalid "), "a refusal says what is invalid: " + pattern.error());
  }
  if (!url) return 0;
  if (const auto literal = literal_pattern(*url)) {
    const auto exact = UrlPattern::parse(*literal);
    check(exact.has_value(), "a URL's escaped components form a pattern: " + *literal);
    check(exact->test(*url), "which accepts that URL: " + *literal);
  }
  return 0;
}
