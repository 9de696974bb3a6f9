/*
 * Builds page calls to the window plugin and counts this process's shown windows.
 */
#include "tests/e2e/window_api_support.h"

#include <chrono>
#include <stdexcept>

#include "tests/e2e/bridge_fixture.h"

namespace nuvri::testing {

std::string window_call(std::string_view command, std::string_view payload_js) {
  // The inner quotes make the command a JavaScript string literal.
  return invoke_outcome_js("'plugin:window|" + std::string(command) + "'", payload_js);
}

std::size_t own_window_count(ShellHarness& shell) {
  shell.pump_for(std::chrono::milliseconds(300));
  return platform::testing::shown_windows().size();
}

}  // namespace nuvri::testing
