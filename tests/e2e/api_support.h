#pragma once
// What the page API tests share beyond tests/support/inline_services.h: the
// policy that forces message posting and the local page's readiness.
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "access/access_authority.h"
#include "access/command_rule.h"
#include "access/glob.h"
#include "shell/runtime/app_context.h"
#include "shell/bridge/service.h"
#include "tests/e2e/shell_harness.h"
#include "tests/support/inline_services.h"

namespace nuvri::testing {

// Page script: a policy that forbids the page's connections to other
// origins, so that its next fetch of the "ipc" scheme fails and the transport
// falls back to message posting for good, as in a page whose fetch is broken.
// window.blockedSchemeCalls counts the fetches the policy refused.
inline constexpr std::string_view kBlockSchemeCallsJs = R"js(
  window.blockedSchemeCalls = 0;
  document.addEventListener("securitypolicyviolation", () => window.blockedSchemeCalls++);
  const schemePolicy = document.createElement("meta");
  schemePolicy.httpEquiv = "Content-Security-Policy";
  schemePolicy.content = "connect-src 'self'";
  document.head.appendChild(schemePolicy);
)js";

// The embedded local page, loaded and ready for script.
inline void wait_for_local_page(ShellHarness& harness) {
  if (!harness.wait_loaded("shell://localhost/")) throw std::runtime_error("the local page did not load");
}

}  // namespace nuvri::testing
