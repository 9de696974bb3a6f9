// What the web view does with navigations, new windows, downloads, the
// document title and the end of its content process, in the real engine.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/e2e/policies_support.h"
#include "tests/e2e/shell_harness.h"
#include "tests/support/loopback_server.h"

namespace nuvri::testing {
namespace {

using namespace std::chrono_literals;

// Drives a real page served on loopback into things the shell refuses or handles itself, then
// checks three places for side effects: the page, the windows of this process and the requests the
// server counted. A case usually opens a page, which marks its document, acts on it, lets the
// engine run for a while, and then asks whether that marked document is still there. The pauses
// matter because the expected result is mostly that nothing happens, which no event announces.
class PagePolicies : public LoopbackPageTest {
 protected:
  // Hides the base version so that every page opened through it carries the mark. A failed ASSERT
  // inside a helper returns only from that helper, hence the check before the script runs.
  void open(const std::string& path, std::string body) {
    LoopbackPageTest::open(path, std::move(body));
    if (HasFatalFailure()) return;
    // Marks this document, so "the page stays" means this very document.
    shell_->eval("window.__document_mark = 'still here'; return null;");
  }

  // The address alone would also match after a reload; the mark is a property of the window object
  // and is lost with the document. A missing mark is read as null, which differs from the expected
  // text.
  bool still_on(const std::string& path) {
    return shell_->eval("return location.href;") == server_.origin() + path &&
           shell_->eval("return window.__document_mark || null;") == "still here";
  }
};

TEST_F(PagePolicies, WindowOpenReturnsNullAndNoWindowOpens) {
  open("/opener", "<!doctype html><title>opener</title><p>opener</p>");
  const std::vector<std::string> urls{
      "",
      "about:blank",
      server_.origin() + "/opened",
      "/opened?relative",
      "http://127.0.0.2:9/elsewhere",
      "shell://localhost/",
  };
  // Each address is tried plain and with a name and popup features, as scripts use both forms.
  // That makes twelve calls, and the single wait after the loop covers them all.
  for (const std::string& url : urls) {
    SCOPED_TRACE(url);
    EXPECT_EQ(shell_->eval("return window.open(" + js_string(url) + ") === null;"), true);
    EXPECT_EQ(shell_->eval("return window.open(" + js_string(url) + ", 'named', 'popup') === null;"), true);
  }
  shell_->pump_for(500ms);
  EXPECT_EQ(windows_of_this_process(), 1u);
  EXPECT_EQ(server_.request_count("/opened"), 0u);
  EXPECT_TRUE(still_on("/opener"));
}

TEST_F(PagePolicies, NewWindowClicksAndFormsOpenNothingAndThePageStays) {
  open("/links", R"(<!doctype html><title>links</title>
    <style>a, button { display: block; margin: 12px; padding: 12px; font-size: 20px; }</style>
    <a id="ctrl" href="/by-control">control</a>
    <a id="shift" href="/by-shift">shift</a>
    <a id="middle" href="/by-middle">middle</a>
    <a id="blank" href="/by-blank" target="_blank">blank</a>
    <form action="/by-form" target="_blank"><button id="submit">submit</button></form>
    <script>window.clicked = []; for (const type of ['click', 'auxclick'])
      addEventListener(type, (event) => window.clicked.push(event.target.id));</script>)");
  // target is the path the server would be asked for if the click did open something.
  struct Case {
    const char* selector;
    std::vector<std::string> modifiers;
    PointerButton button;
    const char* target;
  };
  // "primary" is the key whose click opens a link in a new window (Control
  // here, Command on macOS).
  const std::vector<Case> cases{
      {"#ctrl", {"primary"}, PointerButton::primary, "/by-control"},
      {"#shift", {"shift"}, PointerButton::primary, "/by-shift"},
      {"#middle", {}, PointerButton::middle, "/by-middle"},
      {"#blank", {}, PointerButton::primary, "/by-blank"},
      {"#submit", {}, PointerButton::primary, "/by-form"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.selector);
    // All cases share one document, so the list has to start empty: otherwise the second case
    // would find ["ctrl", "shift"] where only ["shift"] is accepted.
    shell_->eval("window.clicked = []; return null;");
    click(c.selector, c.modifiers, c.button);
    // The click reached the element (a missed one would open nothing
    // either); then the engine has a while to act on it.
    const std::string id = std::string(c.selector).substr(1);
    // The id is the selector without its '#'. A middle click raises auxclick instead of click,
    // which is why the page listens for both.
    ASSERT_TRUE(shell_->pump_until([&] { return shell_->eval("return window.clicked;") == nlohmann::json::array({id}); }, 10s))
        << shell_->eval("return window.clicked;").dump();
    shell_->pump_for(700ms);
    EXPECT_TRUE(still_on("/links"));
    EXPECT_EQ(windows_of_this_process(), 1u);
    // Catches a target that was fetched even though no window was counted.
    EXPECT_EQ(server_.request_count(c.target), 0u);
  }
}

// The window's content area is below its menu bar: its inner position and
// size, and the web view's place in it, must describe where the page is.
TEST_F(PagePolicies, InnerPositionAndWebViewPositionAddUpToWhereThePageIs) {
  open("/geometry", "<!doctype html><title>geometry</title><p>geometry</p>");
  platform::Window& window = shell_->window();
  const platform::PhysicalPosition inner = window.inner_position();
  const platform::PhysicalPosition in_content = window.webview().position();
  const ScreenPoint page = webview_screen_origin(window);
  // The page starts lower than the outer frame, so an inner position that merely repeated the
  // outer one could not pass the sums below.
  EXPECT_GT(page.y, window.outer_position().y);
  EXPECT_EQ(inner.x + in_content.x, page.x);
  EXPECT_EQ(inner.y + in_content.y, page.y);
  // The web view fills the content area exactly; a size that still included the menu bar would be
  // too tall.
  EXPECT_EQ(window.inner_size(), window.webview().size());
}

TEST_F(PagePolicies, PlainLinkNavigatesToAnotherHostWhichGetsTheScriptsAndIsJudgedRemote) {
  LoopbackServer other(0, "127.0.0.2");
  other.serve("/landing", "<!doctype html><title>landing</title><p>other host</p>");
  open("/start", R"(<!doctype html><title>start</title>
    <a id="away" style="display:block;padding:20px" href=")" + other.origin() + R"(/landing">away</a>)");
  click("#away");
  ASSERT_TRUE(shell_->wait_loaded(other.origin() + "/landing"));
  // The expression yields the typeof text only when isShell is true, so one comparison covers
  // both: without the flag it gives false, without invoke "undefined".
  EXPECT_EQ(shell_->eval("return window.isShell === true && typeof window.__SHELL_INTERNALS__.invoke;"), "function");
  // The rejection is caught in the page and returned as data. Its text shows that the call got as
  // far as the permission check and was refused there.
  EXPECT_EQ(shell_->eval("try { return await window.__SHELL_INTERNALS__.invoke('greet', {name: 'x'}); }"
                         " catch (reason) { return {err: reason}; }"),
            (nlohmann::json{{"err", "Command greet not allowed by ACL"}}));
}

// The files in the home, as a download would add one. On macOS the engine
// keeps its website data and cache in the home's Library folder, and Core
// Foundation may note the user's text encoding beside it: neither is ever
// a download.
std::vector<std::string> files_at_home() {
  std::vector<std::string> entries = entries_under(private_home());
#if defined(__APPLE__)
  std::erase_if(entries, [](const std::string& entry) {
    return entry == "Library" || entry.starts_with("Library/") || entry == ".CFUserTextEncoding";
  });
#endif
  return entries;
}

TEST_F(PagePolicies, DownloadsSaveNothingAndThePageStays) {
  const std::vector<std::string> home_before = files_at_home();
  server_.serve("/notes.txt", "just text", "text/plain");
  server_.serve("/report.xls", "not really a spreadsheet", "application/vnd.ms-excel",
                {{"Content-Disposition", "attachment; filename=\"report.xls\""}});
  server_.serve("/sheet.xls", "not really a spreadsheet", "application/vnd.ms-excel");
  server_.serve("/attached.txt", "text sent as a file", "text/plain",
                {{"Content-Disposition", "attachment; filename=attached.txt"}});
  open("/files", R"(<!doctype html><title>files</title>
    <style>a { display: block; margin: 12px; padding: 12px; font-size: 20px; }</style>
    <a id="download" href="/notes.txt" download>download attribute</a>
    <a id="report" href="/report.xls">spreadsheet attachment</a>
    <a id="sheet" href="/sheet.xls">spreadsheet</a>
    <a id="attached" href="/attached.txt">text attachment</a>)");
  struct Case {
    const char* selector;
    const char* path;
  };
  for (const Case& c : {Case{"#download", "/notes.txt"}, Case{"#report", "/report.xls"},
                        Case{"#sheet", "/sheet.xls"}, Case{"#attached", "/attached.txt"}}) {
    SCOPED_TRACE(c.selector);
    const std::size_t asked_before = server_.request_count(c.path);
    click(c.selector);
    // Give the engine time to fetch and to decide, then look.
    shell_->pump_until([&] { return server_.request_count(c.path) > asked_before; }, 3s);
    shell_->pump_for(700ms);
    EXPECT_TRUE(still_on("/files"));
  }
  EXPECT_EQ(files_at_home(), home_before);
  EXPECT_TRUE(entries_under(private_home() / "Downloads").empty());
}

TEST_F(PagePolicies, DocumentTitleLeavesTheWindowTitle) {
  open("/titled", "<!doctype html><title>Title of the page</title><p>titled</p>");
  const auto shown = platform::testing::shown_windows();
  ASSERT_FALSE(shown.empty());
  // The window is remembered by its handle, because its title is the very thing that might change.
  const std::uintptr_t window = shown.front().handle;
  shell_->eval("document.title = 'Changed by the page'; return null;");
  shell_->pump_for(500ms);
  // Stays in place when no shown window has the handle, so the comparison fails with a readable
  // message.
  std::string title = "(the window is gone)";
  for (const ShownWindow& each : platform::testing::shown_windows()) {
    if (each.handle == window) title = each.title;
  }
  // The title is checked twice, as the windowing system shows it and as the shell's own window
  // object reports it.
  EXPECT_EQ(title, "Quillmark Nuvri");
  EXPECT_EQ(shell_->window().title(), "Quillmark Nuvri");
}

TEST_F(PagePolicies, EndedContentProcessReloadsThePage) {
  // Kept out of the engine's cache, so the reload shows at the server.
  server_.serve("/start", "<!doctype html><title>start</title><p>start</p>", "text/html",
                {{"Cache-Control", "no-store"}});
  shell_ = std::make_unique<ShellHarness>(server_.origin() + "/start");
  ASSERT_TRUE(shell_->wait_loaded(server_.origin() + "/start"));
  shell_->eval("window.__document_mark = 'still here'; return null;");
  // Exactly one request so far, so a second one can only come from loading the page again.
  ASSERT_EQ(server_.request_count("/start"), 1u);
  const auto processes = platform::testing::engine_content_processes();
  if (!processes) GTEST_SKIP() << processes.error();
  ASSERT_FALSE(processes->empty());
  // SIGKILL cannot be caught, so the processes end without any cleanup. Every listed process is
  // ended, so it does not matter which one holds the page.
  for (pid_t process : *processes) kill(process, SIGKILL);
  // The new request is awaited first because the address is the same before and after; waiting for
  // the load alone would not tell the two documents apart.
  ASSERT_TRUE(shell_->pump_until([&] { return server_.request_count("/start") >= 2; }, 20s));
  ASSERT_TRUE(shell_->wait_loaded(server_.origin() + "/start"));
  // Here the mark has to be gone: a new document replaced the old one. The next check shows that
  // the shell's script ran in it again.
  EXPECT_EQ(shell_->eval("return window.__document_mark || null;"), nullptr);
  EXPECT_EQ(shell_->eval("return window.isShell === true;"), true);
  EXPECT_EQ(windows_of_this_process(), 1u);
}

}  // namespace
}  // namespace nuvri::testing
