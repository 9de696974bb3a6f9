// What changes the window or moves the one pointer of the display: real
// presses and double clicks on a drag region, the pointer position, the
// maximise toggle and the resize events it brings. This program runs alone
// (RUN_SERIAL): other programs' windows and pointer moves would get in the way.
#include <gtest/gtest.h>
#include <unistd.h>

#include <stdexcept>
#include <utility>

#include "tests/e2e/window_api_support.h"

namespace nuvri::testing {
namespace {

using nlohmann::json;

class WindowApiWindowChanges : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(harness_.wait_loaded("shell://localhost/")); }
  ShellHarness harness_{"shell://localhost/"};
};

TEST_F(WindowApiWindowChanges, CursorPositionIsWhereThePointerIs) {
  const double scale = harness_.window().scale_factor();
  for (const auto& [x, y] : {std::pair{101, 57}, std::pair{0, 0}, std::pair{1500, 900}}) {
    move_pointer(harness_, {x, y});
    EXPECT_EQ(harness_.eval(window_call("cursor_position")), ok({{"x", x * scale}, {"y", y * scale}}));
  }
}

TEST_F(WindowApiWindowChanges, InternalToggleMaximizeMaximisesAndRestoresTheWindow) {
  platform::Window& window = harness_.window();
  const platform::PhysicalSize restored = window.inner_size();

  EXPECT_EQ(harness_.eval(window_call("internal_toggle_maximize")), ok(nullptr));
  ASSERT_TRUE(harness_.pump_until([&] { return window.is_maximized(); }, std::chrono::seconds(5)));
  harness_.pump_until([&] { return window.inner_size().width > restored.width; }, std::chrono::seconds(5));
  EXPECT_EQ(harness_.eval(window_call("is_maximized")), ok(true));
  EXPECT_GT(window.inner_size().width, restored.width);

  EXPECT_EQ(harness_.eval(window_call("internal_toggle_maximize", "{label: 'main'}")), ok(nullptr));
  ASSERT_TRUE(harness_.pump_until([&] { return !window.is_maximized(); }, std::chrono::seconds(5)));
  harness_.pump_until([&] { return window.inner_size() == restored; }, std::chrono::seconds(5));
  EXPECT_EQ(harness_.eval(window_call("is_maximized")), ok(false));
  EXPECT_EQ(window.inner_size(), restored);

  EXPECT_EQ(harness_.eval(window_call("internal_toggle_maximize", "{label: 'other'}")), err("window not found"));
}

TEST_F(WindowApiWindowChanges, ResizesReachOnResizedAsPhysicalSizes) {
  platform::Window& window = harness_.window();
  ASSERT_EQ(harness_.eval(R"js(
    const { window: win, dpi } = window.__SHELL__;
    window.resizes = [];
    await win.getCurrentWindow().onResized((e) =>
      window.resizes.push([e.event, e.payload instanceof dpi.PhysicalSize, e.payload.width, e.payload.height]));
    return true;
  )js"),
            true);
  // The drag regions' toggle is the one granted way to change the window.
  ASSERT_EQ(harness_.eval("await window.__SHELL__.core.invoke('plugin:window|internal_toggle_maximize'); return true;"),
            true);
  ASSERT_TRUE(harness_.pump_until([&] { return window.is_maximized(); }, std::chrono::seconds(5)));
  // The last resize reported is the size the window has now.
  EXPECT_TRUE(harness_.pump_until(
      [&] {
        const json resizes = harness_.eval("return window.resizes;");
        const platform::PhysicalSize now = window.inner_size();
        return !resizes.empty() && resizes.back() == json({"shell://resize", true, now.width, now.height}) &&
               now.width > 1280 * window.scale_factor();
      },
      std::chrono::seconds(5)))
      << harness_.eval("return window.resizes;") << " " << window.inner_size().width << "x"
      << window.inner_size().height;
  window.toggle_maximize();
  harness_.pump_until([&] { return !window.is_maximized(); }, std::chrono::seconds(5));
}

// The local page with a drag bar, a drag region holding text and free text,
// recording every press and every unhandled refusal.
constexpr std::string_view kDragPage = R"js(
  document.body.innerHTML = `
    <style>
      .at { position: fixed; left: 40px; margin: 0; font: 32px sans-serif; }
      #bar { top: 40px; width: 400px; height: 60px; background: #ccc; }
    </style>
    <div id="bar" class="at" data-shell-drag-region></div>
    <p id="regionText" class="at" data-shell-drag-region="deep" style="top: 140px">drag across this text</p>
    <p id="freeText" class="at" style="top: 240px">select across this text</p>`;
  window.presses = [];
  window.refusals = [];
  window.addEventListener('mousedown', (event) => window.presses.push(event), true);
  window.addEventListener('unhandledrejection', (event) => window.refusals.push(String(event.reason)));
  return true;
)js";

class WindowApiRealInput : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(harness_.wait_loaded("shell://localhost/"));
    ASSERT_EQ(harness_.eval(kDragPage), true);
    // Pointer input goes to whatever is on top; make that this window.
    const auto windows = platform::testing::shown_windows();
    ASSERT_EQ(windows.size(), 1u);
    platform::testing::activate(harness_.shell().loop(), windows.front());
    harness_.pump_for(std::chrono::milliseconds(200));
  }

  ScreenPoint centre(std::string_view selector) {
    auto point = centre_of(harness_, selector);
    if (!point) throw std::runtime_error("no element " + std::string(selector));
    return *point;
  }

  void move_to(ScreenPoint point) { move_pointer(harness_, point); }

  json presses() {
    return harness_.eval(
        "return window.presses.map((e) => ({id: e.target.id, detail: e.detail, prevented: e.defaultPrevented}));");
  }

  // Presses at the left end of an element's text, moves right while held, releases.
  std::string select_across(std::string_view selector) {
    const ScreenPoint middle = centre(selector);
    const json width =
        harness_.eval("return document.querySelector(" + js_string(selector) + ").getBoundingClientRect().width;");
    const int half = static_cast<int>(width.get<double>() * harness_.window().scale_factor() / 2);
    harness_.eval("getSelection().removeAllRanges(); return true;");
    move_to({middle.x - half + 4, middle.y});
    press_button(harness_);
    move_to({middle.x, middle.y});
    move_to({middle.x + half - 4, middle.y});
    release_button(harness_);
    harness_.pump_for(std::chrono::milliseconds(200));
    return harness_.eval("return getSelection().toString();").get<std::string>();
  }

  ShellHarness harness_{"shell://localhost/"};
};

TEST_F(WindowApiRealInput, APressOnADragRegionIsRefusedAndSelectsNothing) {
  platform::Window& window = harness_.window();
  const platform::PhysicalPosition before = window.outer_position();

  const ScreenPoint bar = centre("#bar");
  move_to(bar);
  click(harness_);
  ASSERT_TRUE(harness_.pump_until([&] { return harness_.eval("return window.refusals.length;") == 1; },
                                  std::chrono::seconds(5)));
  EXPECT_EQ(presses(), json::array({{{"id", "bar"}, {"detail", 1}, {"prevented", true}}}));
  EXPECT_EQ(harness_.eval("return window.refusals;"),
            json({"Command plugin:window|start_dragging not allowed by ACL"}));
  harness_.pump_for(std::chrono::milliseconds(300));
  EXPECT_EQ(window.outer_position(), before);
  EXPECT_FALSE(window.is_maximized());

  // The same gesture selects free text but not text inside a region.
  EXPECT_EQ(select_across("#regionText"), "");
  EXPECT_NE(select_across("#freeText"), "");
  EXPECT_EQ(window.outer_position(), before);
}

TEST_F(WindowApiRealInput, ADoubleClickOnADragRegionTogglesMaximisation) {
  platform::Window& window = harness_.window();
  ASSERT_FALSE(window.is_maximized());

  move_to(centre("#bar"));
  click(harness_, {.count = 2, .gap = std::chrono::milliseconds(80)});
  ASSERT_TRUE(harness_.pump_until([&] { return window.is_maximized(); }, std::chrono::seconds(5)));
  const json first = presses();
  ASSERT_EQ(first.size(), 2u) << first;
  EXPECT_EQ(first.at(1), json({{"id", "bar"}, {"detail", 2}, {"prevented", true}}));

  // The bar has moved with the window; a double click there restores it.
  // Waiting out the double-click time first keeps the engine from counting
  // its clicks as the third and fourth of the first gesture.
  harness_.pump_for(std::chrono::milliseconds(1000));
  move_to(centre("#bar"));
  click(harness_, {.count = 2, .gap = std::chrono::milliseconds(80)});
  EXPECT_TRUE(harness_.pump_until([&] { return !window.is_maximized(); }, std::chrono::seconds(5))) << presses();
  if (window.is_maximized()) window.toggle_maximize();
}

}  // namespace
}  // namespace nuvri::testing
