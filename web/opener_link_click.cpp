/*
 * Returns the embedded link-click script as text, a view over the compiled-in bytes with no copy
 * made.
 */
#include "web/opener_link_click.h"

#include <cstdint>
#include <span>

#include "opener_link_click_js.h"

namespace nuvri {

std::string_view opener_link_click_script() {
  const std::span<const std::uint8_t> bytes = embedded::opener_link_click_js;
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

}  // namespace nuvri
