#pragma once
#include <string_view>

namespace nuvri {

// The package kind this executable was linked for ("deb", "rpm", ...), empty
// for a plain build. Each package carries an executable of its own kind.
std::string_view compiled_bundle_type();

}  // namespace nuvri
