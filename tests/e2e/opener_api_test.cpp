// The opener's page API: where it appears, with and without the page API
// bundle in front of it, and the calls it makes.
#include <gtest/gtest.h>

#include "tests/e2e/opener_page.h"
#include "tests/e2e/shell_harness.h"
#include "web/scripts/global_page_scripts.h"

namespace nuvri::testing {
namespace {

using Json = nlohmann::json;

// Stands in for the page API bundle, which ends by assigning __SHELL__.
constexpr std::string_view kShellStandIn = "window.__SHELL__ = { core: {} };";

// The list is captured by value and assigned over whatever the context held, so the page gets
// these scripts in this order. Its elements are views: the text behind each must still exist when
// the callback runs.
HarnessOptions global_scripts(std::vector<std::string_view> scripts) {
  return with_opener({.add_services = {}, .adjust_context = [scripts = std::move(scripts)](AppContext& context) {
                        context.global_page_scripts = scripts;
                      }});
}

TEST(OpenerApi, JoinsShellWhenThereIsOneAndStandsAloneOtherwise) {
  {
    ShellHarness harness("shell://localhost/", global_scripts({kShellStandIn, opener_api_script()}));
    ASSERT_TRUE(harness.wait_loaded("shell://localhost/"));
    // Assigning 1 must leave the property as it was, which `kept` checks. Object.keys gives the
    // names in the order they were defined, and JSON arrays compare in order, so reordering the
    // API's functions fails this too.
    EXPECT_EQ(harness.eval(R"(
      const before = window.__SHELL__.opener;
      window.__SHELL__.opener = 1;
      return {same: before === __SHELL_PLUGIN_OPENER__, kept: window.__SHELL__.opener === before,
              functions: Object.keys(before).filter((name) => typeof before[name] === "function")};
    )"),
              (Json{{"same", true}, {"kept", true}, {"functions", {"openUrl", "openPath", "revealItemInDir"}}}));
  }
  // The block above has ended by now, so the first shell is gone before this one starts.
  ShellHarness harness("shell://localhost/", global_scripts({opener_api_script()}));
  ASSERT_TRUE(harness.wait_loaded("shell://localhost/"));
  EXPECT_EQ(harness.eval("return ['__SHELL__' in window, typeof __SHELL_PLUGIN_OPENER__.openUrl];"),
            (Json{false, "function"}));
}

TEST(OpenerApi, SendsEachCommandWithItsBodyAndSettlesAsDocumented) {
  ShellHarness harness("shell://localhost/", with_opener());
  ASSERT_TRUE(harness.wait_loaded("shell://localhost/"));
  // The bridge's invoke, replaced as a page's mocks would: the API reads it at call time.
  EXPECT_EQ(harness.eval(R"(
    const sent = [];
    window.__SHELL_INTERNALS__.invoke = (command, args) => {
      sent.push([command, JSON.stringify(args)]);
      return Promise.resolve("result");
    };
    const opener = __SHELL_PLUGIN_OPENER__;
    const settled = [
      await opener.openUrl("https://example.com/"),
      await opener.openUrl(new URL("HTTPS://Example.com/a"), "firefox"),
      await opener.openPath("/tmp/a"),
      await opener.revealItemInDir("/tmp/a"),
      await opener.revealItemInDir(["/tmp/a", "/tmp/b"]),
    ];
    return {sent, settled: settled.map((value) => value === undefined ? "undefined" : value)};
  )"),
            (Json{{"sent", Json::array({
                               Json::array({"plugin:opener|open_url", R"({"url":"https://example.com/"})"}),
                               Json::array({"plugin:opener|open_url",
                                            R"({"url":"https://example.com/a","with":"firefox"})"}),
                               Json::array({"plugin:opener|open_path", R"({"path":"/tmp/a"})"}),
                               Json::array({"plugin:opener|reveal_item_in_dir", R"({"paths":["/tmp/a"]})"}),
                               Json::array({"plugin:opener|reveal_item_in_dir", R"({"paths":["/tmp/a","/tmp/b"]})"}),
                           })},
                  {"settled", {"undefined", "undefined", "undefined", "result", "result"}}}));
}

}  // namespace
}  // namespace nuvri::testing
