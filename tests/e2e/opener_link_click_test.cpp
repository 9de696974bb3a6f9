// The link-click script in the real web view: which clicks it takes from the
// web view, and what then happens on the remote page (refused, nothing
// opens) and on a local one (the default application gets the link).
#include <gtest/gtest.h>

#include "tests/e2e/opener_environment.h"
#include "tests/e2e/opener_page.h"
#include "tests/e2e/shell_harness.h"
#include "tests/support/loopback_server.h"

namespace nuvri::testing {
namespace {

using Json = nlohmann::json;

constexpr const char* kLinksPage = R"(<!doctype html>
<title>links</title>
<a id="blank" href="https://example.com/new" target="_blank"><span id="blank-text">new window</span></a>
<a id="plain" href="https://example.com/plain">plain</a>
<a id="mail" href="mailto:ada@example.com">mail</a>
<a id="relative" href="other.html" target="_blank">relative</a>
<a id="no-href" target="_blank">no address</a>
<svg width="60" height="20"><a href="https://example.com/svg" target="_blank"><text id="svg-text" y="15">svg</text></a></svg>
<svg width="60" height="20"><a href="https://example.com/svg-plain"><text id="svg-plain" y="15">plain</text></a></svg>
<div id="host"></div>
<script>
  window.rejections = [];
  window.addEventListener("unhandledrejection", (event) => rejections.push(String(event.reason)));
  const shadow = document.getElementById("host").attachShadow({mode: "open"});
  shadow.innerHTML = '<a id="shadow" href="https://example.com/shadow" target="_blank">inside</a>';
</script>)";

struct Click {
  std::string element;  // an id, or "shadow" for the link inside the shadow root
  std::string modifiers;  // MouseEvent options, e.g. "ctrlKey: true"
  bool taken;             // cancelled by the opener's script
};

// Dispatches a click and reports whether it reached the page's own listener
// already cancelled, and the rejections that followed (waiting longer for
// one when a refusal is due). The page's listener cancels every click
// itself, so no link is followed whatever the script did.
Json click(ShellHarness& harness, const Click& c, bool refusal_due) {
  const std::string target = c.element == "shadow"
                                 ? "document.getElementById('host').shadowRoot.getElementById('shadow')"
                                 : "document.getElementById(" + js_string(c.element) + ")";
  return harness.eval(R"(
    let prevented = null;
    const record = (event) => { prevented = event.defaultPrevented; event.preventDefault(); };
    window.addEventListener("click", record);
    )" + target + R"(.dispatchEvent(new MouseEvent("click",
        {bubbles: true, cancelable: true, composed: true, button: 0, )" + c.modifiers + R"(}));
    window.removeEventListener("click", record);
    const wait = )" + (refusal_due ? "5000" : "400") + R"(;
    for (let waited = 0; waited < wait && rejections.length === 0; waited += 20) {
      await new Promise((resolve) => setTimeout(resolve, 20));
    }
    return {prevented, rejections: rejections.splice(0)};
  )");
}

class OpenerLinkClick : public ::testing::Test {
 protected:
  void SetUp() override { env.clear_launches(); }
  OpenerEnvironment& env = OpenerEnvironment::get();
};

TEST_F(OpenerLinkClick, OnTheRemotePageNewWindowClicksAreCancelledAndRefused) {
  LoopbackServer server;
  server.serve("/links.html", kLinksPage);
  ShellHarness harness(server.origin() + "/links.html", with_opener());
  ASSERT_TRUE(harness.wait_loaded(server.origin() + "/links.html"));
  const Json refused = Json::array({"Command plugin:opener|open_url not allowed by ACL"});
  const Click clicks[] = {
      // Found through the composed path: from inside the link, and inside a shadow root.
      {"blank-text", "", true},
      {"shadow", "", true},
      {"plain", "ctrlKey: true", true},
      {"mail", "shiftKey: true", true},
      // An SVG link, whose address and target are animated strings.
      {"svg-text", "", true},
      // Left to the web view.
      {"blank", "metaKey: true", false},
      {"blank", "altKey: true", false},
      {"blank", "button: 1", false},
      {"plain", "", false},
      {"no-href", "", false},
      {"svg-plain", "", false},
  };
  for (const Click& c : clicks) {
    const Json seen = click(harness, c, c.taken);
    EXPECT_EQ(seen.at("prevented"), c.taken) << c.element << " " << c.modifiers;
    EXPECT_EQ(seen.at("rejections"), c.taken ? refused : Json::array()) << c.element << " " << c.modifiers;
  }
  // Still on the same page, and nothing went to the desktop.
  EXPECT_EQ(harness.eval("return location.pathname;"), "/links.html");
  EXPECT_TRUE(env.launches().empty());
}

TEST_F(OpenerLinkClick, OnALocalPageRelativeLinksStayAndOthersOpenNormalised) {
  ShellHarness harness("shell://localhost/", with_opener());
  ASSERT_TRUE(harness.wait_loaded("shell://localhost/"));
  harness.eval(R"(
    window.rejections = [];
    window.addEventListener("unhandledrejection", (event) => rejections.push(String(event.reason)));
    document.body.insertAdjacentHTML("beforeend",
      '<a id="relative" href="other.html" target="_blank">relative</a>' +
      '<a id="shouting" href="HTTPS://Example.COM/Path" target="_blank">shouting</a>');
    return true;
  )");
  const Json relative = click(harness, {"relative", "", false}, false);
  EXPECT_EQ(relative.at("prevented"), false);
  EXPECT_EQ(relative.at("rejections"), Json::array());

  // The link's address is normalised before the scope sees it, so a scheme in
  // capitals still opens.
  const Json shouting = click(harness, {"shouting", "", true}, false);
  EXPECT_EQ(shouting.at("prevented"), true);
  const auto launches = env.wait_for_launches(1);
  ASSERT_EQ(launches.size(), 1U);
  EXPECT_EQ(launches[0].args, std::vector<std::string>{"https://example.com/Path"});
  EXPECT_EQ(harness.eval("return rejections;"), Json::array());
}

}  // namespace
}  // namespace nuvri::testing
