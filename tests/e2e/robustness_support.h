#pragma once
// Loading a page anew and knowing it is the new one: the web view reports
// "complete" for the old document until the new one replaces it, so the old
// one is marked first and the wait is for an unmarked page with the bridge.
#include <chrono>
#include <functional>
#include <string>
#include <string_view>

#include "tests/e2e/shell_harness.h"

namespace nuvri::testing {

inline bool wait_for_fresh_page(ShellHarness& harness, std::string_view url_prefix,
                                std::chrono::milliseconds timeout = std::chrono::seconds(60)) {
  const std::string check = "return document.readyState === 'complete' && location.href.startsWith(" +
                            js_string(url_prefix) +
                            ") && !window.__stalePage && typeof window.__SHELL_INTERNALS__ === 'object' && "
                            "typeof window.__SHELL_INTERNALS__.invoke === 'function';";
  return harness.pump_until([&] { return harness.eval(check, std::chrono::seconds(2)) == true; }, timeout);
}

// Marks the current page, runs `start` (a reload, a load, a kill) and waits
// for the page that replaces it.
inline bool replace_page(ShellHarness& harness, std::string_view url_prefix, const std::function<void()>& start,
                         std::chrono::milliseconds timeout = std::chrono::seconds(60)) {
  harness.eval("window.__stalePage = true; return true;");
  start();
  return wait_for_fresh_page(harness, url_prefix, timeout);
}

}  // namespace nuvri::testing
