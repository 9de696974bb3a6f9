/*
 * Wraps the compiled-in 32 by 32 pixel array without copying it.
 */
#include "settings/default_icon.h"

#include "default_window_icon_rgba.h"

namespace nuvri {

IconView default_window_icon() { return {embedded::default_window_icon_rgba, 32, 32}; }

}  // namespace nuvri
