#pragma once
// Mouse buttons as some engines report them with a navigation: a bit mask
// with one bit per button held (left 1, right 2, middle 4), not a button
// number. The shared rules number buttons as NavigationRequest does.
#include <cstdint>

namespace nuvri::platform {

// 1 primary, 2 middle, 3 secondary; 0 when no mouse button was involved or
// only buttons the rules know nothing of (back, forward). A mask that names
// the middle button is a middle click even with others held, so a link is
// never followed in place when the user asked for it elsewhere.
unsigned button_from_mask(std::int64_t mask);

}  // namespace nuvri::platform
