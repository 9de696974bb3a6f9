#pragma once
// The icon of windows that bring none of their own: raw 8-bit RGBA pixels,
// straight alpha, rows top to bottom, compiled into read-only data.
#include <cstdint>
#include <span>

namespace nuvri {

// Borrows pixels that live as long as the program.
struct IconView {
  std::span<const std::uint8_t> rgba;
  std::uint32_t width = 0;
  std::uint32_t height = 0;
};

IconView default_window_icon();

}  // namespace nuvri
