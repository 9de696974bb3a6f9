/*
 * Returns the script embedded as opener_api_js as a string view.
 */
#include "opener_api_js.h"
#include "web/scripts/script_text.h"
#include "web/scripts/global_page_scripts.h"

namespace nuvri {

std::string_view opener_api_script() { return embedded_text(embedded::opener_api_js); }

}  // namespace nuvri
