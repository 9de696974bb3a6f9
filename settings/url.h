#pragma once
// An absolute URL as the shell keeps it: the text as given plus its parsed
// components. Parsing follows RFC 3986 (through uriparser); scheme and host
// are kept in lower case, as URL comparisons here are about origins.
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

namespace nuvri {

class Url {
 public:
  // Parses an absolute URL. The error value names the parser's error kind,
  // e.g. "relative URL without a base" or "invalid URL syntax at offset 7".
  static std::expected<Url, std::string> parse(std::string_view text);

  const std::string& text() const { return text_; }
  const std::string& scheme() const { return scheme_; }
  // Empty when the URL has no authority (data:, mailto:, ...).
  const std::string& host() const { return host_; }
  bool has_host() const { return has_host_; }
  std::optional<std::uint16_t> port() const { return port_; }
  // The explicit port, else the scheme's default (http 80, https 443, ws 80, wss 443).
  std::optional<std::uint16_t> port_or_default() const;
  const std::string& path() const { return path_; }
  const std::optional<std::string>& query() const { return query_; }
  const std::optional<std::string>& fragment() const { return fragment_; }

  // scheme "://" host [":" port], the explicit port only; "null" when there is no host.
  std::string origin() const;
  // Same scheme, host and (effective) port.
  bool same_origin(const Url& other) const;

  friend bool operator==(const Url& a, const Url& b) { return a.text_ == b.text_; }

 private:
  Url() = default;
  std::string text_;
  std::string scheme_;
  std::string host_;
  bool has_host_ = false;
  std::optional<std::uint16_t> port_;
  std::string path_;
  std::optional<std::string> query_;
  std::optional<std::string> fragment_;
};

}  // namespace nuvri
