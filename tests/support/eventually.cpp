/*
 * Polls a caller's predicate on the calling thread until it holds or a steady-clock deadline
 * passes.
 */
#include "tests/support/eventually.h"

#include <thread>

namespace nuvri::testing {

bool eventually(const std::function<bool()>& holds, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!holds()) {
    // Tested after the predicate, so a zero timeout still asks once.
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

}  // namespace nuvri::testing
