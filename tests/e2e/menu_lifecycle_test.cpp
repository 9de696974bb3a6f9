// Closing a window: every way of asking ends in one close request, which a
// listening page holds back and hears about, and which otherwise destroys
// the window. Hiding the application takes every window off the screen.
#include <gtest/gtest.h>

#include <functional>

#include "tests/e2e/menu_support.h"

namespace nuvri::testing {
namespace {

using namespace std::chrono_literals;

// Drives close requests and the Hide item against a real shell window showing the local page. The
// fixture builds a harness for each test and waits for the page to load before any script runs in
// it. Both close tests walk one shared table of ways to ask, first with a page listener in place
// and then without, so an entry added there is tested for both outcomes. The listening test keeps
// one window through the whole table, while the other uses up a harness for each entry.
class Lifecycle : public ::testing::Test {
 protected:
  void SetUp() override {
    harness_ = std::make_unique<ShellHarness>("shell://localhost/");
    ASSERT_TRUE(harness_->wait_loaded("shell://localhost/"));
  }
  ShellHarness& harness() { return *harness_; }
  std::unique_ptr<ShellHarness> harness_;
};

struct CloseWay {
  const char* name;
  std::function<void(ShellHarness&)> ask;
};

// Each entry takes the harness as an argument because one test replaces it between entries; a
// captured one would dangle.
const CloseWay close_ways[] = {
    {"the close button",
     [](ShellHarness& harness) { platform::testing::press_close_button(main_shown_window(harness)); }},
    {"File > Close Window", [](ShellHarness& harness) { choose(harness, {"_File", "C_lose Window"}); }},
    {"Window > Close Window", [](ShellHarness& harness) { choose(harness, {"_Window", "C_lose Window"}); }},
    {"Control+W", [](ShellHarness& harness) { press_keys(harness, {"primary+w"}); }},
};

TEST_F(Lifecycle, AListeningPageHoldsEveryCloseRequestAndHearsEachOne) {
  ASSERT_EQ(harness().eval(R"(
    window.closeRequests = [];
    await window.__SHELL__.event.listen("shell://close-requested", (e) => window.closeRequests.push(e.event));
    return null;)"),
            nullptr);
  // The shell's own record is checked before any way is tried, since a close request without a
  // listener destroys the window.
  ASSERT_TRUE(harness().shell().page_listens("shell://close-requested", "main", EventTarget::any()));

  int asked = 0;
  for (const CloseWay& way : close_ways) {
    SCOPED_TRACE(way.name);
    way.ask(harness());
    ++asked;
    // The count must equal the ways tried so far, so after the third way only exactly 3 events
    // pass.
    EXPECT_TRUE(harness().pump_until(
        [&] { return harness().eval("return window.closeRequests.length;") == asked; }, 10s));
    // Keep pumping after the event so that a window destroyed late is still noticed by the checks
    // below.
    harness().pump_for(200ms);
    ASSERT_NE(harness().shell().windows().find("main"), nullptr);
    EXPECT_TRUE(harness().window().is_visible());
  }
  EXPECT_EQ(harness().eval("return window.closeRequests.every((name) => name === 'shell://close-requested');"), true);

  // Closing it from the page is not among the commands a page may run.
  EXPECT_EQ(harness().eval(R"(
    try { await window.__SHELL_INTERNALS__.invoke("plugin:window|destroy", {label: "main"}); return "destroyed"; }
    catch (error) { return String(error); })"),
            "Command plugin:window|destroy not allowed by ACL");
}

TEST_F(Lifecycle, WithoutAListenerEachWayDestroysTheWindow) {
  for (const CloseWay& way : close_ways) {
    SCOPED_TRACE(way.name);
    // The first entry uses the harness from SetUp; the other three find it reset and build their
    // own.
    if (!harness_) {
      harness_ = std::make_unique<ShellHarness>("shell://localhost/");
      ASSERT_TRUE(harness().wait_loaded("shell://localhost/"));
    }
    way.ask(harness());
    EXPECT_TRUE(harness().pump_until([&] { return harness().shell().windows().size() == 0; }, 10s));
    harness_.reset();
  }
}

// Hide, chosen in one window's menu, iconifies every window of the
// application.
TEST_F(Lifecycle, HideIconifiesEveryWindow) {
  WindowSettings second = harness().shell().context().settings.application.windows.at(0);
  second.label = "second";
  second.url = EmbeddedPagePath{"/index.html"};
  ASSERT_TRUE(harness().app().create_window(second));
  platform::Window* other = harness().shell().windows().find("second");
  ASSERT_NE(other, nullptr);
  // Both windows must be on the screen before Hide, so that the minimized state seen later comes
  // from the menu choice.
  ASSERT_TRUE(harness().pump_until([&] { return platform::testing::shown_windows().size() == 2; }, 10s));
  ASSERT_FALSE(harness().window().is_minimized());
  ASSERT_FALSE(other->is_minimized());

  choose(harness(), {"_Quillmark Nuvri", "Hide Quillmark Nuvri"});
  EXPECT_TRUE(harness().pump_until([&] { return harness().window().is_minimized() && other->is_minimized(); }, 10s))
      << "main: " << harness().window().is_minimized() << ", second: " << other->is_minimized();
}

}  // namespace
}  // namespace nuvri::testing
