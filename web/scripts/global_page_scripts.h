#pragma once
// The two scripts injected into every page after the bridge when the global
// page scripts switch is on: the page API bundle (`__SHELL__`) and the
// opener's page API, in that order.
#include <string_view>

namespace nuvri {

std::string_view page_api_script();
std::string_view opener_api_script();

}  // namespace nuvri
