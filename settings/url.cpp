/*
 * Splits an absolute URL into owned components with uriparser and compares URLs by origin.
 * Url::parse lets the library mark ranges inside a private copy of the text, copies each range
 * into its own member, and moves the text itself into the result at the end. Scheme and host are
 * lowered on the way in, so origin() and same_origin() can compare and join them directly.
 */
#include "url.h"

#include <uriparser/Uri.h>

#include <algorithm>
#include <cctype>
#include <charconv>

namespace nuvri {
namespace {

std::string range_text(const UriTextRangeA& range) {
  // A null pointer marks a component the URL does not have; it reads as empty text here, so
  // callers that need the difference test the pointer themselves.
  if (range.first == nullptr || range.afterLast == nullptr) return {};
  return {range.first, static_cast<std::size_t>(range.afterLast - range.first)};
}

std::string lower(std::string text) {
  std::ranges::transform(text, text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// Frees the parser's members however parse() leaves.
struct UriHolder {
  UriUriA uri{};
  ~UriHolder() { uriFreeUriMembersA(&uri); }
};

}  // namespace

std::expected<Url, std::string> Url::parse(std::string_view text) {
  std::string owned{text};
  UriHolder holder;
  const char* error_pos = nullptr;
  if (uriParseSingleUriExA(&holder.uri, owned.data(), owned.data() + owned.size(), &error_pos) != URI_SUCCESS) {
    const auto offset = error_pos ? error_pos - owned.data() : 0;
    return std::unexpected("invalid URL syntax at offset " + std::to_string(offset));
  }
  const UriUriA& uri = holder.uri;
  Url url;
  url.scheme_ = lower(range_text(uri.scheme));
  if (url.scheme_.empty()) return std::unexpected(std::string("relative URL without a base"));

  // Taken from the pointer and not the length, so a host that is present but empty differs from no
  // host.
  url.has_host_ = uri.hostText.first != nullptr;
  url.host_ = lower(range_text(uri.hostText));
  // uriparser reports these literals without their brackets. Putting them back turns "::1" into
  // "[::1]", so that origin() can append ":port" without blurring the address.
  if (uri.hostData.ip6 != nullptr || uri.hostData.ipFuture.first != nullptr) url.host_ = "[" + url.host_ + "]";
  if ((url.scheme_ == "http" || url.scheme_ == "https") && url.host_.empty()) {
    return std::unexpected(std::string("empty host"));
  }

  const std::string port_text = range_text(uri.portText);
  if (!port_text.empty()) {
    unsigned value = 0;
    const auto [end, ec] = std::from_chars(port_text.data(), port_text.data() + port_text.size(), value);
    // The end check refuses trailing characters and the range check keeps the cast below lossless:
    // 65535 passes, 65536 fails.
    if (ec != std::errc{} || end != port_text.data() + port_text.size() || value > 65535) {
      return std::unexpected(std::string("invalid port number"));
    }
    url.port_ = static_cast<std::uint16_t>(value);
  }

  for (const UriPathSegmentA* segment = uri.pathHead; segment != nullptr; segment = segment->next) {
    // Segments come without their slashes. The first one gets a slash only after a host or in an
    // absolute path, so "mailto:a" keeps the path "a".
    if (segment != uri.pathHead || uri.absolutePath || url.has_host_) url.path_ += '/';
    url.path_ += range_text(segment->text);
  }
  if (uri.query.first != nullptr) url.query_ = range_text(uri.query);
  if (uri.fragment.first != nullptr) url.fragment_ = range_text(uri.fragment);
  // Last: the parser's ranges point into `owned` until here.
  url.text_ = std::move(owned);
  return url;
}

std::optional<std::uint16_t> Url::port_or_default() const {
  if (port_) return port_;
  if (scheme_ == "http" || scheme_ == "ws") return 80;
  if (scheme_ == "https" || scheme_ == "wss") return 443;
  return std::nullopt;
}

std::string Url::origin() const {
  if (!has_host_ || host_.empty()) return "null";
  std::string result = scheme_ + "://" + host_;
  if (port_) result += ":" + std::to_string(*port_);
  return result;
}

bool Url::same_origin(const Url& other) const {
  return scheme_ == other.scheme_ && host_ == other.host_ && port_or_default() == other.port_or_default();
}

}  // namespace nuvri
