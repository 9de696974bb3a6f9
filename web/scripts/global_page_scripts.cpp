#include "web/scripts/global_page_scripts.h"

#include "opener_api_js.h"
#include "page_api_js.h"
#include "web/scripts/script_text.h"

namespace nuvri {

// Assembled at build time from web/scripts/api/ (see web/api.cmake).
std::string_view page_api_script() { return embedded_text(embedded::page_api_js); }

// web/scripts/opener_api.js, embedded by web/opener.cmake.
std::string_view opener_api_script() { return embedded_text(embedded::opener_api_js); }

}  // namespace nuvri
