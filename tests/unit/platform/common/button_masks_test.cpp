#include "platform/common/button_masks.h"

#include <gtest/gtest.h>

#include "platform/common/request_policies.h"

namespace nuvri::platform {
namespace {

TEST(ButtonMasksTest, EachBitIsTheButtonTheSharedRulesNumber) {
  const std::pair<std::int64_t, unsigned> cases[] = {
      {0, 0},            // the keyboard, or a script
      {1, 1},            // left
      {2, 3},            // right: secondary, not middle
      {4, 2},            // middle
      {1 | 4, 2},        // middle with left held is still a middle click
      {2 | 4, 2},
      {1 | 2, 3},
      {8, 0},            // back and forward buttons
      {16, 0},
      {8 | 1, 1},
      {-1, 0},           // no mask at all
  };
  for (const auto& [mask, button] : cases) EXPECT_EQ(button_from_mask(mask), button) << "mask " << mask;
}

TEST(ButtonMasksTest, AMiddleClickOnALinkStaysAndARightOrLeftClickFollowsIt) {
  // What the mask means for the page, through the shared navigation rule.
  const std::pair<std::int64_t, PolicyAnswer> cases[] = {
      {1, PolicyAnswer::use},
      {2, PolicyAnswer::use},
      {4, PolicyAnswer::ignore},
  };
  for (const auto& [mask, answer] : cases) {
    EXPECT_EQ(decide_navigation({.link_click = true, .mouse_button = button_from_mask(mask)}), answer) << mask;
  }
}

}  // namespace
}  // namespace nuvri::platform
