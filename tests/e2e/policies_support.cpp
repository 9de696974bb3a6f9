/*
 * Gives the policy tests a home directory of their own and the shared steps for loading a page,
 * clicking in it and watching window titles. An environment registered with gtest during static
 * initialisation fills one stored path before the first test; private_home() hands that path out,
 * and entries_under() turns a directory into a list that can be compared before and after an
 * action. The page helpers work through the fixture's server and shell, so open() has to come
 * before click().
 */
#include "tests/e2e/policies_support.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>


namespace nuvri::testing {
namespace {

// A function-local static is built on first use, so it does not depend on the order of static
// initialisation. The path stays empty until PrivateHome::SetUp assigns it.
std::filesystem::path& home_slot() {
  static std::filesystem::path home;
  return home;
}

// Set up before any test (and so before GLib first reads HOME and the user
// directories, which it then keeps for the life of the process).
class PrivateHome final : public ::testing::Environment {
 public:
  void SetUp() override {
#if defined(__APPLE__)
    // Core Foundation may read CFFIXED_USER_HOME from the environment it
    // was started with, so setting it here could come too late: ctest gives
    // this program a home of its own there (policies_tests.cmake), emptied
    // with the tests' home.
    const char* fixed = std::getenv("CFFIXED_USER_HOME");
    if (fixed == nullptr || fixed[0] != '/') throw std::runtime_error("CFFIXED_USER_HOME names no private home");
    std::filesystem::create_directories(std::filesystem::path(fixed) / "Downloads");
    home_slot() = fixed;
#else
    // mkdtemp replaces the six X characters in place, so after the call pattern holds the path of
    // the directory it created.
    std::string pattern = (std::filesystem::temp_directory_path() / "nuvri-policies-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    root_ = pattern;
    const std::filesystem::path home = root_ / "home";
    const std::filesystem::path xdg = root_ / "xdg";
    std::filesystem::create_directories(home / "Downloads");
    for (const char* part : {"config", "data", "cache", "state"}) std::filesystem::create_directories(xdg / part);
    std::ofstream(xdg / "config" / "user-dirs.dirs") << "XDG_DOWNLOAD_DIR=\"" << (home / "Downloads").string()
                                                     << "\"\n";
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_DOWNLOAD_DIR", (home / "Downloads").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (xdg / "config").c_str(), 1);
    setenv("XDG_DATA_HOME", (xdg / "data").c_str(), 1);
    setenv("XDG_CACHE_HOME", (xdg / "cache").c_str(), 1);
    setenv("XDG_STATE_HOME", (xdg / "state").c_str(), 1);
    home_slot() = home;
#endif
  }
  void TearDown() override {
    // root_ is set only where SetUp made a temporary directory; on macOS it stays empty and the
    // home is left in place.
    if (root_.empty()) return;
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }

 private:
  std::filesystem::path root_;
};

// gtest owns registered environments.
[[maybe_unused]] ::testing::Environment* const private_home_environment =
    ::testing::AddGlobalTestEnvironment(std::make_unique<PrivateHome>().release());

}  // namespace

const std::filesystem::path& private_home() { return home_slot(); }

// Lists files and directories alike, relative to root: root/Downloads/a.txt becomes
// "Downloads/a.txt". A root that cannot be opened gives an empty list, and an error midway ends
// the walk with what was gathered. Sorting makes two listings comparable, since directory
// iteration has no fixed order.
std::vector<std::string> entries_under(const std::filesystem::path& root) {
  std::vector<std::string> entries;
  std::error_code error;
  for (auto it = std::filesystem::recursive_directory_iterator(root, error);
       !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
    entries.push_back(std::filesystem::relative(it->path(), root).string());
  }
  std::ranges::sort(entries);
  return entries;
}

std::optional<ShownWindow> wait_for_window_titled(ShellHarness& shell, std::string_view title,
                                                  std::chrono::milliseconds timeout) {
  std::optional<ShownWindow> found;
  shell.pump_until(
      [&] {
        // With several matches the last one listed is kept.
        for (ShownWindow& window : shown_windows_titled(title)) found = std::move(window);
        return found.has_value();
      },
      timeout);
  return found;
}

bool wait_until_no_window_titled(ShellHarness& shell, std::string_view title, std::chrono::milliseconds timeout) {
  return shell.pump_until([&] { return shown_windows_titled(title).empty(); }, timeout);
}

void LoopbackPageTest::open(const std::string& path, std::string body) {
  server_.serve(path, std::move(body));
  shell_ = std::make_unique<ShellHarness>(server_.origin() + path);
  ASSERT_TRUE(shell_->wait_loaded(server_.origin() + path));
  // A loaded page does not yet prove a window on the screen, which pointer input needs.
  ASSERT_TRUE(shell_->pump_until([] { return !platform::testing::shown_windows().empty(); }, std::chrono::seconds(10)));
}

void LoopbackPageTest::click(const std::string& selector, const std::vector<std::string>& modifiers,
                             PointerButton button) {
  const auto point = centre_of(*shell_, selector);
  ASSERT_TRUE(point) << selector;
  move_pointer(*shell_, *point);
  // Qualified because the member click hides the free function of that name.
  nuvri::testing::click(*shell_, {.button = button, .held = modifiers});
}

}  // namespace nuvri::testing
