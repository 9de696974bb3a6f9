#include "web/global_page_scripts.h"

namespace nuvri {

std::string_view opener_api_script() { return ""; }

}  // namespace nuvri
