// The shipped start-up sequence in a Wayland session (scripts/with-wayland),
// seen from the compositor's side: the program's toplevel, its start page
// and how closing the window ends the process.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "platform/common/desktop_entry.h"
#include "settings/app_settings.h"
#include "tests/support/child_process.h"
#include "tests/support/loopback_server.h"
#include "tests/wayland/compositor_probe.h"

using namespace std::chrono_literals;

namespace nuvri::testing {
namespace {

std::string program(const char* name) { return std::string(NUVRI_TEST_PROGRAM_DIR) + "/" + name; }

platform::DesktopEntryNames shipped_names() {
  auto settings = make_app_settings("https://app.quillmark.example");
  if (!settings) throw std::runtime_error(settings.error());
  return platform::desktop_entry_names(*settings);
}

// Its load event asks for one more path, so the server sees the page load
// and run, not only its request.
constexpr const char* kStartPage =
    "<!doctype html><title>Sign in</title><p>sign in</p>"
    "<script>addEventListener('load', () => fetch('/loaded'));</script>";

TEST(OnWayland, TheWindowNamesItsDesktopEntryLoadsTheStartPageAndEndsWithZeroWhenClosed) {
  CompositorProbe compositor;
  ASSERT_TRUE(compositor.connected()) << "needs a Wayland compositor: run it under scripts/with-wayland";
  LoopbackServer server{NUVRI_LOOPBACK_SERVICE_PORT};
  server.serve("/login", kStartPage);
  server.serve("/loaded", "", "text/plain");

  ChildProcess child(program("quillmark-windows-loopback"));
  const auto toplevel = compositor.wait_for_toplevel_of(child.pid(), 30s);
  ASSERT_TRUE(toplevel) << child.standard_error();
  // The compositor finds the installed entry, and with it the name and icon
  // it shows, by the app_id alone.
  EXPECT_EQ(toplevel->app_id, shipped_names().app_id());
  EXPECT_EQ(toplevel->title, "Quillmark Nuvri");
  // Its size is a request the floating compositor grants; the menu bar
  // comes on top of the web view's 800.
  EXPECT_EQ(toplevel->width, 1280);
  EXPECT_GT(toplevel->height, 800);
  EXPECT_TRUE(server.wait_for_request("/loaded", 1, 30s)) << child.standard_error();

  ASSERT_TRUE(compositor.request_close(child.pid()));
  EXPECT_EQ(child.wait_for_exit(30s), 0) << child.standard_error();
  EXPECT_EQ(child.standard_error(), "");
}

}  // namespace
}  // namespace nuvri::testing
