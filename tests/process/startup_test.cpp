// The shipped start-up sequence, seen from outside the process: exit
// statuses, standard error and the window as the X server reports it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/eventually.h"
#include "tests/support/loopback_server.h"
#include "platform/gtk/testing/x11_probe.h"

using namespace std::chrono_literals;
using nuvri::testing::ChildProcess;
using nuvri::testing::eventually;
using nuvri::testing::LoopbackServer;
using nuvri::testing::X11Probe;

namespace {

std::string program(const char* name) { return std::string(NUVRI_TEST_PROGRAM_DIR) + "/" + name; }

constexpr int kLoopbackPort = NUVRI_LOOPBACK_SERVICE_PORT;

TEST(Startup, FailingContextBuildWritesBothReportsAndExits101) {
  // Threads get 1 MiB by default here, so the context thread's 8 MiB shows
  // as its own.
  ChildProcess child("/bin/sh", {"-c", "ulimit -s 1024 && exec \"$0\"", program("nuvri_failing_context")});
  ASSERT_EQ(child.wait_for_exit(30s), 101);
  const std::string err = child.standard_error();
  // The context thread's own report, then the main thread's line.
  const auto thread_report = err.find("fatal error in thread 'context-builder'");
  const auto injected = err.find("injected context failure on a stack of ");
  const auto main_line = err.find("the generated application context failed during creation");
  ASSERT_NE(thread_report, std::string::npos) << err;
  ASSERT_NE(injected, std::string::npos) << err;
  ASSERT_NE(main_line, std::string::npos) << err;
  EXPECT_LT(injected, main_line);
  const std::size_t stack = std::stoul(err.substr(injected + std::string_view("injected context failure on a stack of ").size()));
  EXPECT_GE(stack, 8u * 1024 * 1024) << err;
}

// After the context: the shell cannot be built without a display, and
// cannot start without a random source for its invoke key.
TEST(Startup, LaterFailuresReportTheirReasonAndExit101) {
  const char* sanitizer_options = std::getenv("ASAN_OPTIONS");
  struct Case {
    const char* name;
    std::vector<std::string> environment;  // as env(1) takes it
    const char* reason;
  };
  const Case cases[] = {
      {"no display", {"-u", "DISPLAY", "-u", "WAYLAND_DISPLAY"},
       "error while running the application: cannot create the event loop: cannot open the display"},
      // A sanitizer runtime wants to be loaded first; the preloaded library is.
      {"no random source",
       {std::string("LD_PRELOAD=") + NUVRI_FAILING_ENTROPY,
        std::string("ASAN_OPTIONS=") + (sanitizer_options ? sanitizer_options : "") + ":verify_asan_link_order=0"},
       "cannot draw the invoke key from the system's random source: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> arguments = c.environment;
    arguments.push_back(program("quillmark-windows-unreachable"));
    ChildProcess child("/usr/bin/env", arguments);
    ASSERT_EQ(child.wait_for_exit(30s), 101) << child.standard_error();
    const std::string err = child.standard_error();
    EXPECT_NE(err.find("fatal error in thread 'main'"), std::string::npos) << err;
    EXPECT_NE(err.find(c.reason), std::string::npos) << err;
  }
}

TEST(Startup, UnparsableStartUrlExits101) {
  X11Probe x;
  ChildProcess child(program("quillmark-windows-bad-origin"));
  ASSERT_EQ(child.wait_for_exit(30s), 101);
  const std::string err = child.standard_error();
  EXPECT_NE(err.find("fatal error in thread 'context-builder'"), std::string::npos) << err;
  EXPECT_NE(err.find("invalid URL syntax"), std::string::npos) << err;
  EXPECT_NE(err.find("the generated application context failed during creation"), std::string::npos) << err;
  if (x.connected()) {
    EXPECT_TRUE(x.windows_of(child.pid()).empty());
  }
}

// A program outside the build tree looks for the web-process extension where
// it is installed, beside it under ../lib; without it no posted call could
// name its document, and start-up fails before any window opens. With it in
// place, the same copy starts.
TEST(Startup, FindsTheInstalledWebProcessExtensionOrExits101) {
  X11Probe x;
  ASSERT_TRUE(x.connected()) << "needs an X display";
  const std::filesystem::path prefix = std::filesystem::temp_directory_path() /
                                       ("nuvri-installed-" + std::to_string(::getpid()));
  std::filesystem::remove_all(prefix);
  std::filesystem::create_directories(prefix / "bin");
  const std::filesystem::path copy = prefix / "bin" / "quillmark-windows-unreachable";
  std::filesystem::copy_file(program("quillmark-windows-unreachable"), copy);
  {
    ChildProcess child(copy.string());
    ASSERT_EQ(child.wait_for_exit(30s), 101);
    const std::string err = child.standard_error();
    EXPECT_NE(err.find("the web-process extension is missing"), std::string::npos) << err;
    EXPECT_NE(err.find((prefix / "lib/quillmark-nuvri/web-process").string()), std::string::npos) << err;
    EXPECT_TRUE(x.windows_of(child.pid()).empty());
  }
  const std::filesystem::path installed = prefix / "lib/quillmark-nuvri/web-process";
  std::filesystem::create_directories(installed);
  std::filesystem::copy_file(NUVRI_WEB_PROCESS_MODULE, installed / "libnuvri-web-process.so");
  {
    ChildProcess child(copy.string());
    const auto window = x.wait_for_window_of(child.pid(), 30s);
    ASSERT_TRUE(window);
    x.request_close(*window);
    EXPECT_EQ(child.wait_for_exit(30s), 0);
  }
  std::filesystem::remove_all(prefix);
}

class MainWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(x.connected()) << "needs an X display";
    server.serve("/login", "<!doctype html><title>Sign in</title><p>sign in</p>");
  }
  X11Probe x;
  LoopbackServer server{kLoopbackPort};
};

TEST_F(MainWindow, OpensTitledCentredAtItsSizeAndEndsWithZeroWhenClosed) {
  // Arguments of any kind change nothing, and neither do the build's own
  // setting names given in the environment.
  ChildProcess child("/usr/bin/env", {"NUVRI_SERVICE_ORIGIN=http://127.0.0.1:9", "NUVRI_LOOPBACK_SERVICE_PORT=9",
                                      "NUVRI_START_URL=http://127.0.0.1:9/", program("quillmark-windows-loopback"),
                                      "--help", "-v", "http://elsewhere.example/", "--", "x"});
  ASSERT_TRUE(server.wait_for_request("/login", 1, 30s)) << child.standard_error();
  const auto window = x.wait_for_window_of(child.pid(), 30s);
  ASSERT_TRUE(window);

  EXPECT_EQ(x.title(*window), "Quillmark Nuvri");
  // The class the installed desktop entry names (StartupWMClass), and the
  // default window icon.
  EXPECT_EQ(x.window_class(*window), "Quillmark Nuvri");
  EXPECT_EQ(x.icon_size(*window), (std::pair<unsigned long, unsigned long>{32, 32}));
  // The web view has the window's content size; the menu bar above it makes
  // the client window taller by the bar's own height.
  const auto geometry = x.geometry(*window);
  EXPECT_EQ(geometry.width, 1280);
  const int menu_bar = geometry.height - 800;
  EXPECT_GT(menu_bar, 0);
  EXPECT_LT(menu_bar, 80);
  // Centred: the client area sits in the middle, give or take the frame.
  const int center_x = geometry.x + geometry.width / 2;
  const int center_y = geometry.y + geometry.height / 2;
  EXPECT_NEAR(center_x, x.screen_width() / 2, 40);
  EXPECT_NEAR(center_y, x.screen_height() / 2, 40);

  x.request_close(*window);
  EXPECT_EQ(child.wait_for_exit(30s), 0) << child.standard_error();
  EXPECT_EQ(child.standard_error(), "");
}

TEST_F(MainWindow, KeepsItsMinimumSize) {
  ChildProcess child(program("quillmark-windows-loopback"));
  const auto window = x.wait_for_window_of(child.pid(), 30s);
  ASSERT_TRUE(window);
  // The minimum belongs to the web view: the menu bar comes on top of it.
  const int menu_bar = x.geometry(*window).height - 800;
  const auto minimum = x.minimum_size_hint(*window);
  ASSERT_TRUE(minimum);
  EXPECT_EQ(*minimum, std::pair(1024, 700 + menu_bar));

  // It grows freely: no maximum.
  const auto sized = [&](int width, int height) {
    return [this, &window, width, height] {
      const auto geometry = x.geometry(*window);
      return geometry.width == width && geometry.height == height;
    };
  };
  x.request_size(*window, 1500, 950);
  EXPECT_TRUE(eventually(sized(1500, 950), 10s));

  // Asked for less than the minimum, it shrinks to the minimum and no further.
  x.request_size(*window, 600, 400);
  EXPECT_TRUE(eventually(sized(1024, 700 + menu_bar), 10s));
}

TEST_F(MainWindow, OpensEvenWhenTheServiceIsUnreachable) {
  // The server answers nothing useful; start-up does not wait for the page.
  ChildProcess child(program("quillmark-windows-unreachable"));
  const auto window = x.wait_for_window_of(child.pid(), 30s);
  ASSERT_TRUE(window);
  EXPECT_EQ(x.title(*window), "Quillmark Nuvri");
  x.request_close(*window);
  EXPECT_EQ(child.wait_for_exit(30s), 0);
}

}  // namespace
