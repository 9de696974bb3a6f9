#pragma once
// Plain HTTP values that cross between the platform backend and the portable
// bridge and asset code. No engine type ever appears here.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nuvri {

struct HttpHeader {
  std::string name;
  std::string value;
};

using HttpHeaders = std::vector<HttpHeader>;

// Equal but for the case of ASCII letters, as header names and media types
// compare. (Not the locale-aware tolower: that costs a call per character on
// a path every bridge call takes.)
bool equals_ignoring_ascii_case(std::string_view a, std::string_view b);

// Case-insensitive lookup of the first header with this name.
std::optional<std::string_view> find_header(const HttpHeaders& headers, std::string_view name);

struct HttpRequest {
  std::string method;
  std::string url;
  HttpHeaders headers;
  std::vector<std::uint8_t> body;
};

struct HttpResponse {
  int status = 200;
  HttpHeaders headers;
  std::vector<std::uint8_t> body;
};

}  // namespace nuvri
