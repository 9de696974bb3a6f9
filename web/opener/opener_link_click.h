#pragma once
#include <string_view>

namespace nuvri {

// The opener's page script: sends clicks on links that ask for a new window
// to "plugin:opener|open_url". Injected wrapped in its own function scope.
std::string_view opener_link_click_script();

}  // namespace nuvri
