#pragma once
// What the web-view policy tests share: a private home directory for the
// whole program (set before the engine first asks where home is), real input
// through xdotool while the shell keeps turning its loop, the engine's
// content processes, and the screen position of things in the page.
#include <gtest/gtest.h>
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/testing/probe.h"
#include "platform/platform.h"
#include "tests/e2e/shell_harness.h"
#include "tests/e2e/real_input.h"
#include "tests/support/loopback_server.h"
#include "tests/support/web_processes.h"
#include "platform/gtk/testing/x11_probe.h"

namespace nuvri::testing {

// The HOME of this test program: empty at the start, with a Downloads folder
// that the user-dirs file names as the download directory. The XDG data,
// cache and config homes lie outside it, so the engine's own website data
// does not land there.
const std::filesystem::path& private_home();

// Every file and directory under root, relative to it, sorted.
std::vector<std::string> entries_under(const std::filesystem::path& root);



using platform::testing::webview_screen_origin;


// A mapped window of this process titled `title`, once there is one.
std::optional<XWindowId> wait_for_window_titled(ShellHarness& shell, X11Probe& x11, std::string_view title,
                                                std::chrono::milliseconds timeout = std::chrono::seconds(10));
// True once no window of this process is titled `title`.
bool wait_until_no_window_titled(ShellHarness& shell, X11Probe& x11, std::string_view title,
                                 std::chrono::milliseconds timeout = std::chrono::seconds(10));

// A shell showing a page of a loopback server, its window on the X server,
// and real pointer input to the page.
class LoopbackPageTest : public ::testing::Test {
 protected:
  // Serves `body` at `path` and opens the shell on it, until its window is up.
  void open(const std::string& path, std::string body);
  void input(const std::vector<std::string>& arguments) { xdotool(shell_->shell().loop(), arguments); }
  // Clicks the centre of the first element matching selector, with these
  // keys held down.
  void click(const std::string& selector, const std::vector<std::string>& modifiers = {}, int button = 1);

  LoopbackServer server_;
  X11Probe x11_;
  std::unique_ptr<ShellHarness> shell_;
};

}  // namespace nuvri::testing
