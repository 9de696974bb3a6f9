// The document-start scripts as the engine runs them: the constants rendered
// into them arrive as the very text they were given, whatever it holds, and
// Object.prototype is frozen before any script of the page runs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/shell_harness.h"
#include "tests/support/loopback_server.h"
#include "web/scripts/page_scripts.h"

namespace nuvri::testing {
namespace {

using nlohmann::json;

TEST(PageScriptsInThePage, RenderedConstantsArriveAsGiven) {
  ShellHarness harness("shell://localhost/");
  ASSERT_TRUE(harness.wait_loaded("shell://localhost/"));
  // Each tries to end its literal and set the flag.
  const std::vector<std::string> hostile = {
      "plain-Z85.key:+=^!/*?&<>()[]{}@%$#",
      "quote\" + (window.__escaped = true) + \"",
      "back\\slash\\\" + (window.__escaped = true) + \"",
      "line\n(window.__escaped = true)\u2028separator\u2029",
      "</script><script>window.__escaped = true</script>",
      "__TEMPLATE_channel_fetch_command__",
      std::string("bad\xff utf8"),
  };
  for (const std::string& value : hostile) {
    SCOPED_TRACE(value);
    // What a page reads for text that is not UTF-8: the replacement character.
    const std::string arrives = json::parse(json(value).dump(-1, ' ', false, json::error_handler_t::replace)).get<std::string>();

    EXPECT_EQ(harness.eval("window.__escaped = false; (0, eval)(" + js_string(render_metadata_script(value, value)) +
                           "); const { metadata } = window.__SHELL_INTERNALS__;"
                           " return [metadata.currentWindow.label, metadata.currentWebview.label, window.__escaped];"),
              json({arrives, arrives, false}));
    // The transport's constants are its first statements: a value that left
    // its literal would have run before anything else of it. (Run again in a
    // page that has it already, the rest of it may refuse.)
    EXPECT_EQ(harness.eval("window.__escaped = false; try { (0, eval)(" +
                           js_string(render_transport_script(value)) +
                           "); } catch (e) {} return window.__escaped;"),
              false);
  }
}

TEST(PageScriptsInThePage, ObjectPrototypeIsFrozenBeforeThePageRunsOnlyWhenAsked) {
  LoopbackServer server;
  server.serve("/page", "<!doctype html><title>page</title>"
                        "<script>window.frozenAtStart = Object.isFrozen(Object.prototype);</script>");
  for (const bool freeze : {false, true}) {
    SCOPED_TRACE(freeze);
    HarnessOptions options;
    options.adjust_context = [freeze](AppContext& context) {
      context.settings.application.security.freezeObjectPrototype = freeze;
    };
    ShellHarness harness(server.origin() + "/page", std::move(options));
    ASSERT_TRUE(harness.wait_loaded(server.origin() + "/page"));
    EXPECT_EQ(harness.eval("return window.frozenAtStart;"), freeze);
    // The bridge's own scripts ran after the freeze and still work.
    EXPECT_EQ(harness.eval("return typeof window.__SHELL_INTERNALS__.invoke;"), "function");
  }
}

}  // namespace
}  // namespace nuvri::testing
