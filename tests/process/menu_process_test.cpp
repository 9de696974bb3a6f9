// How the run ends, seen from outside the process: every way of closing the
// only window, and quitting, end it with status 0; a page that listens for
// close requests holds the window open, and quitting ends it all the same.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <string>
#include <thread>

#include "tests/support/child_process.h"
#include "tests/support/eventually.h"
#include "tests/support/loopback_server.h"
#include "platform/gtk/testing/x11_probe.h"

using namespace std::chrono_literals;
using nuvri::testing::ChildProcess;
using nuvri::testing::eventually;
using nuvri::testing::LoopbackServer;
using nuvri::testing::X11Probe;
using nuvri::testing::XWindowId;

namespace {

// Start-up (the program, its web process, the first page) may be slow on a
// busy machine; what the test itself then does takes effect at once, and a
// test that waits for it says at once when it did not.
constexpr auto kStartUp = 30s;
constexpr auto kPromptly = 5s;

std::string program(const char* name) { return std::string(NUVRI_TEST_PROGRAM_DIR) + "/" + name; }

// Activates the window and types the keys into it, as a user at the keyboard,
// once the keyboard focus is there.
void type_into(XWindowId window, std::vector<std::string> keys) {
  ChildProcess activate("/usr/bin/xdotool", {"windowactivate", "--sync", std::to_string(window)});
  ASSERT_EQ(activate.wait_for_exit(kPromptly), 0) << activate.standard_error();
  X11Probe x;
  ASSERT_TRUE(eventually([&] { return x.has_focus(window); }, kPromptly));
  std::vector<std::string> arguments{"key", "--delay", "150", "--clearmodifiers"};
  arguments.insert(arguments.end(), keys.begin(), keys.end());
  ChildProcess typing("/usr/bin/xdotool", arguments);
  ASSERT_EQ(typing.wait_for_exit(kPromptly), 0) << typing.standard_error();
}

struct Ending {
  const char* name;
  std::function<void(X11Probe&, XWindowId)> act;
};

// F10 opens the first menu of the bar; the arrow keys walk from there as in
// any GTK menu bar (Left from the first menu wraps to the last, Window, the
// empty Help menu being left out; Up from the top wraps to the last item). Alt and a
// title's access key open that menu, and an item's underlined letter
// ("C&lose Window") chooses it in the open menu.
const Ending endings[] = {
    {"the close button", [](X11Probe& x, XWindowId window) { x.request_close(window); }},
    {"Control+W", [](X11Probe&, XWindowId window) { type_into(window, {"ctrl+w"}); }},
    {"File > Close Window", [](X11Probe&, XWindowId window) { type_into(window, {"F10", "Right", "Down", "Return"}); }},
    {"Window > Close Window",
     [](X11Probe&, XWindowId window) { type_into(window, {"F10", "Left", "Up", "Return"}); }},
    {"Alt+F then L", [](X11Probe&, XWindowId window) { type_into(window, {"alt+f", "l"}); }},
    {"Alt+W then L", [](X11Probe&, XWindowId window) { type_into(window, {"alt+w", "l"}); }},
    {"Control+Q", [](X11Probe&, XWindowId window) { type_into(window, {"ctrl+q"}); }},
    {"Quit in the application menu", [](X11Probe&, XWindowId window) { type_into(window, {"F10", "Up", "Return"}); }},
};

void PrintTo(const Ending& ending, std::ostream* out) { *out << ending.name; }

class RunEnding : public ::testing::TestWithParam<Ending> {};

TEST_P(RunEnding, EndsTheRunWithStatusZero) {
  X11Probe x;
  ASSERT_TRUE(x.connected()) << "needs an X display";
  LoopbackServer server{NUVRI_LOOPBACK_SERVICE_PORT};
  server.serve("/login", "<!doctype html><title>Sign in</title><input autofocus>");
  ChildProcess child(program("quillmark-windows-loopback"));
  ASSERT_TRUE(server.wait_for_request("/login", 1, kStartUp)) << child.standard_error();
  const auto window = x.wait_for_window_of(child.pid(), kStartUp);
  ASSERT_TRUE(window);

  GetParam().act(x, *window);
  EXPECT_EQ(child.wait_for_exit(kPromptly), 0) << child.standard_error();
  EXPECT_EQ(child.standard_error(), "");
}

INSTANTIATE_TEST_SUITE_P(Menu, RunEnding, ::testing::ValuesIn(endings),
                         [](const ::testing::TestParamInfo<Ending>& param_info) {
                           std::string name;
                           for (const char c : std::string(param_info.param.name)) {
                             if (std::isalnum(static_cast<unsigned char>(c))) name += c;
                           }
                           return name;
                         });

TEST(ListeningPage, HoldsTheWindowOpenUntilQuitWhichTellsThePageNothing) {
  X11Probe x;
  ASSERT_TRUE(x.connected()) << "needs an X display";
  LoopbackServer server;
  server.serve("/listening", "");
  server.serve("/close-requested", "");
  ChildProcess child(program("nuvri_menu_local_page"), {server.origin()});
  ASSERT_TRUE(server.wait_for_request("/listening", 1, kStartUp)) << child.standard_error();
  const auto window = x.wait_for_window_of(child.pid(), kStartUp);
  ASSERT_TRUE(window);

  // The close button and Control+W: each request reaches the page, and the
  // window stays.
  x.request_close(*window);
  EXPECT_TRUE(server.wait_for_request("/close-requested", 1, kPromptly));
  type_into(*window, {"ctrl+w"});
  EXPECT_TRUE(server.wait_for_request("/close-requested", 2, kPromptly));
  EXPECT_EQ(child.wait_for_exit(1s), std::nullopt);
  EXPECT_EQ(x.windows_of(child.pid()).size(), 1u);

  // Quitting does not ask the window: the run ends at once, with 0.
  type_into(*window, {"ctrl+q"});
  EXPECT_EQ(child.wait_for_exit(kPromptly), 0) << child.standard_error();
  std::this_thread::sleep_for(300ms);
  EXPECT_EQ(server.request_count("/close-requested"), 2u);
  EXPECT_EQ(child.standard_error(), "");
}

// Listening for another window's close requests, or the application's, is
// not listening for this window's: closing it ends the run as usual.
TEST(ListeningPage, ForOtherTargetsDoesNotHoldTheWindow) {
  for (const char* target : {R"({"kind":"Window","label":"elsewhere"})", R"({"kind":"App"})"}) {
    SCOPED_TRACE(target);
    X11Probe x;
    ASSERT_TRUE(x.connected()) << "needs an X display";
    LoopbackServer server;
    server.serve("/listening", "");
    server.serve("/close-requested", "");
    ChildProcess child(program("nuvri_menu_local_page"), {server.origin(), target});
    ASSERT_TRUE(server.wait_for_request("/listening", 1, kStartUp)) << child.standard_error();
    const auto window = x.wait_for_window_of(child.pid(), kStartUp);
    ASSERT_TRUE(window);
    x.request_close(*window);
    EXPECT_EQ(child.wait_for_exit(kPromptly), 0) << child.standard_error();
    EXPECT_EQ(server.request_count("/close-requested"), 0u);
  }
}

}  // namespace
