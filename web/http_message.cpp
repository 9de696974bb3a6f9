#include "web/http_message.h"

#include <algorithm>

namespace nuvri {

std::optional<std::string_view> find_header(const HttpHeaders& headers, std::string_view name) {
  // ASCII case folding only: header names are tokens, and the locale-aware
  // tolower costs a call per character on a path every bridge call takes.
  const auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c; };
  const auto same = [name, fold](const HttpHeader& header) {
    return header.name.size() == name.size() &&
           std::ranges::equal(header.name, name, [fold](char a, char b) { return fold(a) == fold(b); });
  };
  if (const auto it = std::ranges::find_if(headers, same); it != headers.end()) return it->value;
  return std::nullopt;
}

}  // namespace nuvri
