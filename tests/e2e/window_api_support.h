#pragma once
// What the window API tests share: call outcomes, real input (real_input.h),
// and counting this process's windows as the windowing system shows them.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/e2e/shell_harness.h"
#include "tests/e2e/real_input.h"

namespace nuvri::testing {

// A call's outcome as invoke_outcome_js reports it: {ok: value} or {err: reason}.
inline nlohmann::json ok(nlohmann::json value) { return {{"ok", std::move(value)}}; }
inline nlohmann::json err(std::string reason) { return {{"err", std::move(reason)}}; }

// The body of an async page function that invokes "plugin:window|<command>"
// and returns its outcome.
std::string window_call(std::string_view command, std::string_view payload_js = "{}");

// Windows of this process on the screen after the loop has turned a while.
std::size_t own_window_count(ShellHarness& shell);

}  // namespace nuvri::testing
