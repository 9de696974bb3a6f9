#pragma once
// What the web-view policy tests share: a private home directory for the
// whole program (set before the engine first asks where home is), real input
// while the shell keeps turning its loop, and the screen position of things
// in the page.
#include <gtest/gtest.h>
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"
#include "platform/testing/probe.h"
#include "tests/e2e/real_input.h"
#include "tests/e2e/shell_harness.h"
#include "tests/support/loopback_server.h"

namespace nuvri::testing {

// The home of this test program: empty at the start, with a Downloads
// folder. On Linux it is its HOME, whose user-dirs file names that folder
// as the download directory, and the XDG data, cache and config homes lie
// outside it, so the engine's own website data does not land there. On
// macOS it is its CFFIXED_USER_HOME, which Foundation reads instead of HOME:
// Downloads is the system's download folder, and the engine keeps its
// website data and cache in the home's Library folder.
const std::filesystem::path& private_home();

// Every file and directory under root, relative to it, sorted.
std::vector<std::string> entries_under(const std::filesystem::path& root);


using platform::testing::webview_screen_origin;

// A window of this process on the screen titled `title`, once there is one.
std::optional<ShownWindow> wait_for_window_titled(ShellHarness& shell, std::string_view title,
                                                  std::chrono::milliseconds timeout = std::chrono::seconds(10));
// True once no window of this process on the screen is titled `title`.
bool wait_until_no_window_titled(ShellHarness& shell, std::string_view title,
                                 std::chrono::milliseconds timeout = std::chrono::seconds(10));

// A shell showing a page of a loopback server, its window on the screen,
// and real pointer input to the page.
class LoopbackPageTest : public ::testing::Test {
 protected:
  // Serves `body` at `path` and opens the shell on it, until its window is up.
  void open(const std::string& path, std::string body);
  // Clicks the centre of the first element matching selector, with these
  // keys held down.
  void click(const std::string& selector, const std::vector<std::string>& modifiers = {},
             PointerButton button = PointerButton::primary);
  std::size_t windows_of_this_process() const { return platform::testing::shown_windows().size(); }

  LoopbackServer server_;
  std::unique_ptr<ShellHarness> shell_;
};

}  // namespace nuvri::testing
