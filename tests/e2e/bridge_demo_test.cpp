// The demo's stand-in sign-in page, served from a loopback server as the
// window's start page: it sees the shell, and its native call is refused.
#include <gtest/gtest.h>

#include "login_html.h"
#include "tests/e2e/shell_harness.h"
#include "tests/support/loopback_server.h"

namespace nuvri::testing {
namespace {

TEST(DemoPage, ShowsThatItRunsInTheShellAndThatItsNativeCallIsRefused) {
  LoopbackServer server;
  server.serve("/login", std::string(reinterpret_cast<const char*>(embedded::login_html.data()),
                                     embedded::login_html.size()));
  ShellHarness harness(server.origin() + "/login");
  ASSERT_TRUE(harness.wait_loaded(server.origin() + "/login"));
  const std::string read = "return [document.getElementById('detected').textContent, "
                           "document.getElementById('native').textContent];";
  ASSERT_TRUE(harness.pump_until([&] {
    const auto texts = harness.eval(read);
    return texts.is_array() && texts.size() == 2 && texts[1].is_string() &&
           texts[1].get<std::string>().starts_with("Native call refused");
  }));
  EXPECT_EQ(harness.eval(read), nlohmann::json::array({"Running inside the desktop shell.",
                                                       "Native call refused: Command greet not allowed by ACL"}));
}

}  // namespace
}  // namespace nuvri::testing
