// The window, webview, webviewWindow, image and tray namespaces of the page
// API on the local page: each wraps its command's answer into the right
// object, agrees with the live window, and rejects what is not granted.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/e2e/shell_harness.h"

namespace nuvri::testing {
namespace {

using nlohmann::json;

// In-page helper: the rejection text of a promise, or "resolved".
constexpr std::string_view kOutcome = R"js(
  const refusal = (promise) => promise.then(() => "resolved", (reason) => String(reason));
)js";

// Builds the full refusal text, which the expectations below compare whole;
// acl("plugin:window|close") gives "Command plugin:window|close not allowed by ACL".
std::string acl(std::string_view command) { return "Command " + std::string(command) + " not allowed by ACL"; }

// GoogleTest constructs a fixture object for each test, so each one starts with its own shell and
// page, and no window state or resource carries over from another test.
class WindowApiNamespaces : public ::testing::Test {
 protected:
  // A fatal failure here keeps the test body from running, so no script is evaluated in a page
  // that has not finished loading.
  void SetUp() override { ASSERT_TRUE(harness_.wait_loaded("shell://localhost/")); }
  // Puts the helper in front of the body, so both share one function scope and a body must not
  // declare its own `refusal`. The helper turns a rejection into an ordinary string; a rejection
  // awaited without it would end the script and lose the answers already collected.
  json eval(std::string_view body) { return harness_.eval(std::string(kOutcome) + std::string(body)); }
  ShellHarness harness_{"shell://localhost/"};
};

// One script gathers the answers and the expectations then check them field by field. The fields
// of the returned object are evaluated from top to bottom, so the states are read before the
// refused calls and `titleAfter` after them.
TEST_F(WindowApiNamespaces, WindowWrapsEachAnswerAndRefusesWhatIsNotGranted) {
  platform::Window& window = harness_.window();
  const double scale = window.scale_factor();
  // The window's size is known in logical units, while the page API reports physical pixels. At a
  // scale of 1.5, a logical 1280 becomes 1920 and 800 becomes 1200.
  const auto physical = [scale](double logical) { return std::lround(logical * scale); };
  const platform::PhysicalPosition outer = window.outer_position();

  const json result = eval(R"js(
    const { window: win, dpi } = window.__SHELL__;
    const current = win.getCurrentWindow();
    const inner = await current.innerSize();
    const position = await current.outerPosition();
    const monitor = await win.currentMonitor();
    const cursor = await win.cursorPosition();
    return {
      label: current.label,
      current: current instanceof win.Window,
      inner: [inner instanceof dpi.PhysicalSize, inner.width, inner.height],
      outer: [position instanceof dpi.PhysicalPosition, position.x, position.y],
      outerSize: (await current.outerSize()) instanceof dpi.PhysicalSize,
      innerPosition: (await current.innerPosition()) instanceof dpi.PhysicalPosition,
      scaleFactor: await current.scaleFactor(),
      title: await current.title(),
      states: [await current.isMaximized(), await current.isMinimized(), await current.isFullscreen(),
               await current.isResizable(), await current.isDecorated(), await current.isVisible(),
               await current.isEnabled(), await current.isClosable(), await current.isMaximizable(),
               await current.isMinimizable(), await current.isAlwaysOnTop()],
      mobile: [await current.activityName(), await current.sceneIdentifier()],
      all: (await win.getAllWindows()).map((w) => [w instanceof win.Window, w.label]),
      byLabel: [(await win.Window.getByLabel("main")).label, await win.Window.getByLabel("other")],
      monitor: [monitor.size instanceof dpi.PhysicalSize, monitor.position instanceof dpi.PhysicalPosition,
                monitor.workArea.size instanceof dpi.PhysicalSize, monitor.scaleFactor],
      sameMonitors: JSON.stringify(await win.primaryMonitor()) === JSON.stringify(monitor) &&
                    JSON.stringify(await win.availableMonitors()) === JSON.stringify([monitor]) &&
                    JSON.stringify(await win.monitorFromPoint(5, 5)) === JSON.stringify(monitor),
      nowhere: await win.monitorFromPoint(-5, -5),
      cursor: cursor instanceof dpi.PhysicalPosition,
      refused: [
        await refusal(current.setTitle("changed")),
        await refusal(current.setSize(new dpi.LogicalSize(900, 700))),
        await refusal(current.maximize()),
        await refusal(current.toggleMaximize()),
        await refusal(current.startDragging()),
        await refusal(current.close()),
      ],
      titleAfter: await current.title(),
    };
  )js");

  EXPECT_EQ(result.at("label"), "main");
  EXPECT_EQ(result.at("current"), true);
  EXPECT_EQ(result.at("inner"), json({true, physical(1280), physical(800)}));
  EXPECT_EQ(result.at("outer"), json({true, outer.x, outer.y}));
  EXPECT_EQ(result.at("outerSize"), true);
  EXPECT_EQ(result.at("innerPosition"), true);
  EXPECT_EQ(result.at("scaleFactor"), scale);
  EXPECT_EQ(result.at("title"), "Quillmark Nuvri");
  // The order is that of the script: maximised, minimised and fullscreen are false, the seven from
  // resizable to minimizable are true, and always-on-top is false.
  EXPECT_EQ(result.at("states"), json({false, false, false, true, true, true, true, true, true, true, false}));
  EXPECT_EQ(result.at("mobile"), json({nullptr, nullptr}));
  EXPECT_EQ(result.at("all"), json({{true, "main"}}));
  EXPECT_EQ(result.at("byLabel"), json({"main", nullptr}));
  EXPECT_EQ(result.at("monitor"), json({true, true, true, scale}));
  // This needs a display with exactly one monitor that contains the point (5, 5), because the list
  // of available monitors is compared with a list holding just the current one.
  EXPECT_EQ(result.at("sameMonitors"), true);
  // A point outside the monitor is answered with null, not with a rejection.
  EXPECT_EQ(result.at("nowhere"), nullptr);
  EXPECT_EQ(result.at("cursor"), true);
  // `toggle_maximize` is refused although the local page may call `internal_toggle_maximize`, the
  // command behind the drag regions. The two names must not be confused when grants change.
  EXPECT_EQ(result.at("refused"), json({acl("plugin:window|set_title"), acl("plugin:window|set_size"),
                                        acl("plugin:window|maximize"), acl("plugin:window|toggle_maximize"),
                                        acl("plugin:window|start_dragging"), acl("plugin:window|close")}));
  // The refusal texts alone would not show that the window was left as it was, so the title is
  // read again through the API and the maximised state from the native window.
  EXPECT_EQ(result.at("titleAfter"), "Quillmark Nuvri");
  EXPECT_FALSE(window.is_maximized());
}

TEST_F(WindowApiNamespaces, WebviewAndWebviewWindowSeeTheSameWindowAndWebview) {
  const json result = eval(R"js(
    const { window: win, webview, webviewWindow, dpi } = window.__SHELL__;
    const view = webview.getCurrentWebview();
    const size = await view.size();
    const position = await view.position();
    const both = webviewWindow.getCurrentWebviewWindow();
    const bothInner = await both.innerSize();
    const bothSize = await both.size();
    return {
      view: [view instanceof webview.Webview, view.label, view.window instanceof win.Window, view.window.label],
      size: [size instanceof dpi.PhysicalSize, size.width, size.height],
      page: [innerWidth * devicePixelRatio, innerHeight * devicePixelRatio],
      position: [position instanceof dpi.PhysicalPosition, position.x, position.y],
      all: (await webview.getAllWebviews()).map((v) => [v.label, v.window.label]),
      both: [both instanceof webview.Webview, both.label, await both.title(), bothInner.width, bothSize.width],
      allBoth: (await webviewWindow.getAllWebviewWindows())
        .map((w) => [w instanceof webviewWindow.WebviewWindow, w.label]),
      refused: [await refusal(view.setZoom(2)), await refusal(both.setTitle("x")), await refusal(both.hide())],
    };
  )js");
  // Read from the native web view, so the position the page was given is checked against a source
  // other than the page API.
  const platform::PhysicalPosition position = harness_.webview().position();

  EXPECT_EQ(result.at("view"), json({true, "main", true, "main"}));
  // The page's own viewport in physical pixels, computed by the engine without the shell's
  // commands: an `innerWidth` of 1280 at a ratio of 2 gives 2560.
  const json page = result.at("page");
  EXPECT_EQ(result.at("size"), json({true, page.at(0), page.at(1)}));
  EXPECT_EQ(result.at("position"), json({true, position.x, position.y}));
  // The arrays are spelled out because nlohmann::json reads a braced list of pairs that each start
  // with a string as an object; plain braces here would mean {"main": "main"}.
  EXPECT_EQ(result.at("all"), json::array({json::array({"main", "main"})}));
  // The last two values are the window's inner width and the web view's width. Both equal the
  // page's width, as the web view spans the window.
  EXPECT_EQ(result.at("both"), json({true, "main", "Quillmark Nuvri", page.at(0), page.at(0)}));
  EXPECT_EQ(result.at("allBoth"), json({{true, "main"}}));
  // Where a window and a web view method share a name, the window's is taken.
  EXPECT_EQ(result.at("refused"),
            json({acl("plugin:webview|set_webview_zoom"), acl("plugin:window|set_title"), acl("plugin:window|hide")}));
}

TEST_F(WindowApiNamespaces, ImagesAreResourcesAndTheTrayIsNotThere) {
  // Taken before the script runs; the shell may already hold resources, so the later check
  // compares with this count and not with zero.
  const std::size_t held = harness_.shell().resources().size();
  const json result = eval(R"js(
    const { core, image, tray } = window.__SHELL__;
    const made = await image.Image.new(new Uint8Array([9, 8, 7, 6, 5, 4, 3, 2]), 1, 2);
    const before = [made instanceof core.Resource, Array.from(await made.rgba()), await made.size()];
    const transformed = [
      image.transformImage(null),
      image.transformImage("/a.png"),
      image.transformImage(made) === made.rid,
      image.transformImage(new Uint8Array([1, 2]).subarray(1)),
      image.transformImage(new Uint8Array([3]).buffer),
    ];
    await made.close();
    return {
      before,
      transformed,
      closed: await refusal(made.size()),
      rid: made.rid,
      badPixels: await refusal(image.Image.new([1, 2, 3], 1, 1)),
      badPath: await refusal(image.Image.fromPath("relative.png")),
      tray: [await refusal(tray.TrayIcon.new({ tooltip: "t", action: () => {} })),
             await refusal(tray.TrayIcon.getById("x")),
             await refusal(new tray.TrayIcon(1, "x").setTooltip("t"))],
    };
  )js");

  // A 1 x 2 image has two pixels of four bytes, hence the eight bytes, which come back in the same
  // order.
  EXPECT_EQ(result.at("before"), json({true, {9, 8, 7, 6, 5, 4, 3, 2}, {{"width", 1}, {"height", 2}}}));
  // Null and a path pass through, an image becomes its resource id, and binary data becomes a
  // plain array. The view starting at offset 1 of [1, 2] yields just [2], so the view's bounds
  // count and not its whole buffer.
  EXPECT_EQ(result.at("transformed"), json({nullptr, "/a.png", true, {2}, {3}}));
  // The page object keeps its `rid` after close(), which lets the expected text be built from it;
  // with an id of 7 it ends in "id 7".
  EXPECT_EQ(result.at("closed"), "no image has the resource id " + result.at("rid").dump());
  // Closing released the image's entry, and the two failed image calls added none.
  EXPECT_EQ(harness_.shell().resources().size(), held);
  // One pixel needs 1 * 1 * 4 = 4 bytes and the script passes three.
  EXPECT_EQ(result.at("badPixels"), "the RGBA data of a 1 x 1 image must be 4 bytes, not 3");
  EXPECT_EQ(result.at("badPath"), "the image path must be absolute: `relative.png`");
  EXPECT_EQ(result.at("tray"), json({"plugin tray not found", "plugin tray not found", "plugin tray not found"}));
}

// A call that would have handed the shell a channel and failed leaves no
// callback behind in the page.
TEST_F(WindowApiNamespaces, RefusedCallsWithAChannelLeaveNoCallbackBehind) {
  // The three calls fail for different reasons, and each is awaited before the callbacks are
  // counted again. Only the difference is returned, since the page may hold callbacks of its own
  // from loading.
  const json result = eval(R"js(
    const { core, menu, tray } = window.__SHELL__;
    const size = () => window.__SHELL_INTERNALS__.callbacks.size;
    const before = size();
    const refused = [
      await refusal(tray.TrayIcon.new({ tooltip: "t", action: () => {} })),
      await refusal(menu.MenuItem.new({ text: 42, action: () => {} })),
      await refusal(core.addPluginListener("nothing", "event", () => {})),
    ];
    return { refused: refused.every((reason) => reason !== "resolved"), left: size() - before };
  )js");
  // Without this, a call that unexpectedly succeeded could pass unnoticed, and the count below
  // would no longer be about failed calls.
  EXPECT_EQ(result.at("refused"), true);
  EXPECT_EQ(result.at("left"), 0);
}

}  // namespace
}  // namespace nuvri::testing
