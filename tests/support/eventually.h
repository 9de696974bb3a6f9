#pragma once
// Waiting for a condition that another process brings about (a window
// manager, a program under test) when there is no event to wait on.
#include <chrono>
#include <functional>

namespace nuvri::testing {

// Whether `holds` becomes true within `timeout`; asks it every 20 ms.
bool eventually(const std::function<bool()>& holds, std::chrono::milliseconds timeout);

}  // namespace nuvri::testing
