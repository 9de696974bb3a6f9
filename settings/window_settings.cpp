/*
 * Checks a window label byte by byte; the separate emptiness test is needed because all_of accepts
 * an empty range.
 */
#include "settings/window_settings.h"

#include <algorithm>

namespace nuvri {

bool is_valid_window_label(std::string_view label) {
  return !label.empty() && std::ranges::all_of(label, [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '/' ||
           c == ':' || c == '_';
  });
}

}  // namespace nuvri
