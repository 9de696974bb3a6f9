#include "platform/common/button_masks.h"

namespace nuvri::platform {

unsigned button_from_mask(std::int64_t mask) {
  constexpr std::int64_t kLeft = 1 << 0;
  constexpr std::int64_t kRight = 1 << 1;
  constexpr std::int64_t kMiddle = 1 << 2;
  if (mask < 0) return 0;
  if ((mask & kMiddle) != 0) return 2;
  if ((mask & kRight) != 0) return 3;
  if ((mask & kLeft) != 0) return 1;
  return 0;
}

}  // namespace nuvri::platform
