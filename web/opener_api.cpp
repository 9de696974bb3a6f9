/*
 * Returns the embedded opener API script as text, viewing the compiled-in bytes without copying
 * them.
 */
#include <cstdint>
#include <span>

#include "opener_api_js.h"
#include "web/global_page_scripts.h"

namespace nuvri {

std::string_view opener_api_script() {
  const std::span<const std::uint8_t> bytes = embedded::opener_api_js;
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

}  // namespace nuvri
