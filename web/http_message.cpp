#include "web/http_message.h"

#include <algorithm>
#include <cctype>

namespace nuvri {

std::optional<std::string_view> find_header(const HttpHeaders& headers, std::string_view name) {
  const auto same = [name](const HttpHeader& header) {
    return std::ranges::equal(header.name, name, [](unsigned char a, unsigned char b) {
      return std::tolower(a) == std::tolower(b);
    });
  };
  if (const auto it = std::ranges::find_if(headers, same); it != headers.end()) return it->value;
  return std::nullopt;
}

}  // namespace nuvri
