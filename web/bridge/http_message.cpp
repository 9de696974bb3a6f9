/*
 * Compares header text without regard to ASCII case and looks up a header by linear scan, so the
 * first of several duplicates wins.
 */
#include "web/bridge/http_message.h"

#include <algorithm>

namespace nuvri {

bool equals_ignoring_ascii_case(std::string_view a, std::string_view b) {
  const auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c; };
  return a.size() == b.size() && std::ranges::equal(a, b, [fold](char x, char y) { return fold(x) == fold(y); });
}

std::optional<std::string_view> find_header(const HttpHeaders& headers, std::string_view name) {
  const auto same = [name](const HttpHeader& header) { return equals_ignoring_ascii_case(header.name, name); };
  // The result is a view into the list, valid only while that header stays unchanged.
  if (const auto it = std::ranges::find_if(headers, same); it != headers.end()) return it->value;
  return std::nullopt;
}

}  // namespace nuvri
