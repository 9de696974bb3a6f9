#pragma once
#include <string_view>

namespace nuvri {

// The remote service's origin, fixed when the program is built.
std::string_view compiled_service_origin();

}  // namespace nuvri
