// Windows from creation to destruction, and what a close request does.
#include <gtest/gtest.h>

#include "tests/unit/shell/support/fake_shell.h"

namespace nuvri::testing {
namespace {

using platform::WindowEventKind;

TEST(ShellWindows, AWindowGetsItsWebViewUnderItsLabelWithTheBridgesHooks) {
  FakeShell shell;
  platform::fake::FakeWindow& window = shell.window();
  EXPECT_EQ(window.label(), "main");
  EXPECT_EQ(window.webview().label(), "main") << "one web view per window, under the same label";
  const platform::WebViewOptions& options = window.fake_webview().options();
  ASSERT_EQ(options.schemes.size(), 2u);
  EXPECT_TRUE(options.ipc_messages);
  EXPECT_FALSE(options.document_start_scripts.empty());
  // Compares addresses: the registry must hand out the very window object the fake shell holds,
  // not another one carrying the same label.
  EXPECT_EQ(shell.state().windows().find("main"), &window);
}

TEST(ShellWindows, ALabelIsTakenOnceAndARefusedWindowIsAnError) {
  FakeShell shell;
  // These settings still carry the label `main`, which the shell already has open, so the label
  // alone must make the first call fail.
  WindowSettings settings = shell.state().context().settings.application.windows.at(0);
  const auto again = shell.app().create_window(settings);
  ASSERT_FALSE(again);
  EXPECT_EQ(again.error(), "a window labelled `main` already exists");

  settings.label = "second";
  shell.desktop().refuse_next_window("no display");
  const auto refused = shell.app().create_window(settings);
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error(), "no display");
  // A refusal must leave nothing behind in the registry: the label stays unknown and the count
  // stays at the one open window.
  EXPECT_EQ(shell.state().windows().find("second"), nullptr);
  EXPECT_EQ(shell.state().windows().size(), 1u);
}

TEST(ShellWindows, ACloseRequestNobodyListensForDestroysTheWindow) {
  FakeShell shell;
  shell.open_window("other");
  shell.window("other").request_close();
  shell.settle();
  EXPECT_EQ(shell.desktop().window("other"), nullptr) << "destroyed and released";
  EXPECT_EQ(shell.state().windows().find("other"), nullptr);
  // Closing one of two windows leaves a count of 1, so the loop must go on; the step to 0 below is
  // what asks it to quit.
  EXPECT_FALSE(shell.loop().quit_requested()) << "a window is left";

  shell.window("main").deliver({.kind = WindowEventKind::close_requested});
  shell.settle();
  EXPECT_EQ(shell.state().windows().size(), 0u);
  EXPECT_TRUE(shell.loop().quit_requested()) << "the run ends with the last window";
}

TEST(ShellWindows, APageListeningForItsWindowsCloseRequestKeepsTheWindowOpen) {
  FakeShell shell;
  shell.open_window("other");
  // Listening for another window's request does not hold this one back.
  shell.listen_in_window("other", "shell://close-requested");
  // Registered by the page in `main` but aimed at `other`, so it must not count when `main` is
  // asked to close below.
  shell.state().events().add("main", shell.window("main").fake_webview().document(), "shell://close-requested",
                             EventTarget::window("other"));

  shell.window("other").deliver({.kind = WindowEventKind::close_requested});
  shell.settle();
  EXPECT_FALSE(shell.window("other").destroyed());
  EXPECT_NE(shell.window("other").fake_webview().evaluated().size(), 0u) << "the page was told";

  shell.window("main").deliver({.kind = WindowEventKind::close_requested});
  shell.settle();
  EXPECT_EQ(shell.desktop().window("main"), nullptr);
}

TEST(ShellWindows, ANewDocumentTakesItsListenersAway) {
  FakeShell shell;
  shell.open_window("other");
  shell.listen_in_window("other", "shell://close-requested");
  // The listener belongs to the document that registered it. Committing a navigation replaces that
  // document, so the close request below finds nobody listening and destroys the window.
  shell.window("other").fake_webview().commit_navigation("https://app.quillmark.example/next");
  shell.window("other").deliver({.kind = WindowEventKind::close_requested});
  shell.settle();
  EXPECT_EQ(shell.desktop().window("other"), nullptr);
}

TEST(ShellWindows, ARunOpensTheSettingsWindowsAndEndsWithTheLastOne) {
  FakeShell shell({.open_main_window = false});
  std::vector<RunEvent> events;
  bool activated_first = false;
  shell.app().run([&](RunEvent event) {
    events.push_back(event);
    if (event != RunEvent::ready) return;
    // Read inside the ready callback, since a check after run() could not tell whether activation
    // came before it.
    activated_first = platform::fake::fake_system().activated;
    // Closing the only window is what ends the loop and lets run() return to this test.
    shell.window("main").deliver({.kind = WindowEventKind::close_requested});
  });
  EXPECT_TRUE(activated_first) << "the application comes to the front before its windows";
  EXPECT_EQ(events, (std::vector{RunEvent::ready, RunEvent::loop_destroyed}));
  // created() still names `main` after its destruction, so it tells which windows were opened,
  // while the registry count tells that none is left.
  EXPECT_EQ(shell.desktop().created(), (std::vector<std::string>{"main"}));
  EXPECT_EQ(shell.state().windows().size(), 0u);
}

}  // namespace
}  // namespace nuvri::testing
