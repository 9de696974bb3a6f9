#pragma once
// Text that goes into page scripts: files embedded at build time, and values
// written as script literals.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace nuvri {

// An embedded file (tools/embed.cpp gives its bytes) as text.
inline std::string_view embedded_text(std::span<const std::uint8_t> bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// A JSON string literal is also a JavaScript one. Non-ASCII is escaped too, so
// line separators and invalid UTF-8 (replaced) cannot upset the script.
inline std::string js_string_literal(std::string_view text) {
  return nlohmann::json(std::string(text)).dump(-1, ' ', true, nlohmann::json::error_handler_t::replace);
}

}  // namespace nuvri
