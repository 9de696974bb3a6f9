// The toolkit's own toplevels in a Wayland session: a dialog names the
// desktop entry as the window does, so the compositor groups the two.
#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/common/desktop_entry.h"
#include "tests/e2e/menu_support.h"
#include "tests/e2e/shell_harness.h"
#include "tests/wayland/compositor_probe.h"

using namespace std::chrono_literals;

namespace nuvri::testing {
namespace {

TEST(DialogsOnWayland, TheAboutPanelNamesTheDesktopEntryAsTheWindowDoes) {
  CompositorProbe compositor;
  ASSERT_TRUE(compositor.connected()) << "needs a Wayland compositor: run it under scripts/with-wayland";
  ShellHarness harness("shell://localhost/");
  ASSERT_TRUE(harness.wait_loaded("shell://localhost/"));
  const std::string app_id = platform::desktop_entry_names(harness.shell().context().settings).app_id();

  choose(harness, {"_Quillmark Nuvri", "About Quillmark Nuvri"});
  std::vector<Toplevel> shown;
  ASSERT_TRUE(harness.pump_until(
      [&] {
        shown = compositor.toplevels_of(getpid());
        return shown.size() == 2;
      },
      10s));
  for (const Toplevel& toplevel : shown) EXPECT_EQ(toplevel.app_id, app_id) << toplevel.title;
  platform::testing::close_about_panel();
}

}  // namespace
}  // namespace nuvri::testing
