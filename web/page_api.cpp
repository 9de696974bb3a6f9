#include "page_api_js.h"
#include "web/global_page_scripts.h"

namespace nuvri {

// Assembled at build time from web/scripts/api/ (see web/api.cmake).
std::string_view page_api_script() {
  return {reinterpret_cast<const char*>(embedded::page_api_js.data()), embedded::page_api_js.size()};
}

}  // namespace nuvri
