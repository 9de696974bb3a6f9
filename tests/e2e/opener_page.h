#pragma once
// Settling a promise in the page and reading back how it settled.
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "shell/services/opener_service.h"
#include "tests/e2e/shell_harness.h"

namespace nuvri::testing {

// The options with the opener registered as start-up registers it: with
// link-click interception, ahead of the built-in services.
inline HarnessOptions with_opener(HarnessOptions options = {}) {
  options.add_services = [add = std::move(options.add_services)](ShellBuilder& builder) {
    builder.add_service(make_opener_service(/*intercept_link_clicks=*/true));
    if (add) add(builder);
  };
  return options;
}

// {"resolved": value} ("undefined" for undefined) or {"rejected": reason as text}.
inline nlohmann::json settle(ShellHarness& harness, std::string_view expression) {
  return harness.eval("try { const value = await (" + std::string(expression) +
                      "); return {resolved: value === undefined ? 'undefined' : value}; }"
                      " catch (error) { return {rejected: String(error)}; }");
}

inline nlohmann::json resolved(const nlohmann::json& value) { return {{"resolved", value}}; }
inline nlohmann::json rejected(std::string_view reason) { return {{"rejected", reason}}; }

}  // namespace nuvri::testing
