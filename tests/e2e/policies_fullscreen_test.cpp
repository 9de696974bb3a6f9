// Element full screen in the real engine: a page's request after a real
// click is refused and the window stays as it was.
#include <gtest/gtest.h>

#include <string>

#include "platform/testing/probe.h"
#include "tests/e2e/policies_support.h"
#include "tests/e2e/shell_harness.h"

namespace nuvri::testing {
namespace {

using namespace std::chrono_literals;
using nlohmann::json;

class ElementFullScreen : public LoopbackPageTest {};

TEST_F(ElementFullScreen, ARequestAfterAClickIsRefusedAndTheWindowStays) {
  // Each click asks in one of the ways the engine has had, and notes what
  // came of it; the page also notes any change of its full-screen state.
  open("/full", R"(<!doctype html><title>full</title>
    <style>button { display: block; margin: 20px; font-size: 20px; }</style>
    <button id="standard">standard</button>
    <button id="prefixed">prefixed</button>
    <script>
      window.outcomes = {};
      window.changes = 0;
      for (const type of ['fullscreenchange', 'webkitfullscreenchange']) {
        document.addEventListener(type, () => { window.changes++; });
      }
      const ask = (id, request) => document.getElementById(id).addEventListener('click', async (event) => {
        const element = event.target;
        try {
          await request(element);
          window.outcomes[id] = document.fullscreenElement === element ? 'entered' : 'asked';
        } catch (error) {
          window.outcomes[id] = 'refused: ' + error.name;
        }
      });
      ask('standard', (element) => element.requestFullscreen());
      ask('prefixed', (element) => element.webkitRequestFullscreen());
    </script>)");
  const auto before = platform::testing::shown_windows();
  ASSERT_EQ(before.size(), 1u);

  for (const char* id : {"standard", "prefixed"}) {
    SCOPED_TRACE(id);
    click(std::string("#") + id);
    ASSERT_TRUE(shell_->pump_until(
        [&] { return shell_->eval(std::string("return window.outcomes.") + id + " !== undefined;") == true; }, 10s));
    EXPECT_EQ(shell_->eval(std::string("return window.outcomes.") + id + ";"), "refused: TypeError");
    // A full-screen window would have changed by now.
    shell_->pump_for(1s);
    EXPECT_FALSE(shell_->window().is_fullscreen());
    const auto after = platform::testing::shown_windows();
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(after[0].frame.width, before[0].frame.width);
    EXPECT_EQ(after[0].frame.height, before[0].frame.height);
  }
  // The page is told the interface is not there, and never saw a change.
  EXPECT_EQ(shell_->eval("return [document.fullscreenEnabled ?? null, document.fullscreenElement ?? null,"
                         " typeof Element.prototype.requestFullscreen, window.changes];"),
            json({nullptr, nullptr, "undefined", 0}));
}

}  // namespace
}  // namespace nuvri::testing
