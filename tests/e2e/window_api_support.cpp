#include "tests/e2e/window_api_support.h"

#include <unistd.h>

#include <chrono>
#include <stdexcept>

#include "tests/e2e/bridge_fixture.h"
#include "tests/support/child_process.h"

namespace nuvri::testing {

std::string window_call(std::string_view command, std::string_view payload_js) {
  return invoke_outcome_js("'plugin:window|" + std::string(command) + "'", payload_js);
}

std::size_t own_window_count(ShellHarness& shell, X11Probe& x11) {
  shell.pump_for(std::chrono::milliseconds(300));
  x11.sync();
  return x11.windows_of(getpid()).size();
}

}  // namespace nuvri::testing
