// Files dragged from another application onto the web view, with real
// pointer input through the windowing system: the window reports the drag,
// the page's own drag-and-drop never hears of it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/platform.h"
#include "tests/e2e/policies_support.h"
#include "platform/testing/probe.h"
#include "tests/support/loopback_server.h"

namespace nuvri::testing {
namespace {

using namespace std::chrono_literals;
using platform::WindowEventKind;

// The page counts every drag-and-drop event the engine gives it.
constexpr char kDropPage[] = R"(<!doctype html><title>drop</title>
<body style="margin:0; height:100vh">
<script>
  window.heard = {dragenter: 0, dragover: 0, drop: 0, dragleave: 0};
  for (const type of Object.keys(window.heard)) {
    document.addEventListener(type, (event) => { window.heard[type]++; event.preventDefault(); });
  }
</script>)";

struct Drag {
  WindowEventKind kind;
  std::vector<std::string> paths;
  platform::PhysicalPosition position;
};

class FileDrags : public ::testing::Test {
 protected:
  void SetUp() override {
    files_ = private_home().parent_path() / "dragged";
    std::filesystem::create_directories(files_);
    for (const char* name : {"photo.png", "notes with space.txt"}) std::ofstream(files_ / name) << name;
    server_.serve("/drop", kDropPage);
    auto desktop = platform::create_desktop();
    ASSERT_TRUE(desktop) << desktop.error();
    desktop_ = std::move(*desktop);
  }

  void TearDown() override {
    source_window_.reset();
    window_.reset();
    if (desktop_) loop().run_until([] { return false; }, 100ms);
  }

  platform::EventLoop& loop() { return desktop_->event_loop(); }

  void open_window(bool drag_drop) {
    platform::WindowOptions window{.label = "main", .title = "Drops", .inner_size = {700, 500},
                                   .position = platform::LogicalPosition{500, 200}};
    platform::WebViewOptions webview{.label = "main", .url = server_.origin() + "/drop", .drag_drop = drag_drop};
    auto made = desktop_->create_window(std::move(window), std::move(webview), [this](const platform::WindowEvent& event) {
      switch (event.kind) {
        case WindowEventKind::drag_enter:
        case WindowEventKind::drag_over:
        case WindowEventKind::drag_drop:
        case WindowEventKind::drag_leave:
          drags_.push_back({event.kind, event.paths, event.drag_position});
          break;
        default:
          break;
      }
    });
    ASSERT_TRUE(made) << made.error();
    window_ = std::move(*made);
    ASSERT_TRUE(loop().run_until([&] { return page("return document.readyState === 'complete' && !!window.heard;") == true; }, 20s));
  }

  // The page's answer, or null when it threw or took too long. Shared with
  // the completion, which may still come after the wait has given up.
  nlohmann::json page(const std::string& body) {
    auto result = std::make_shared<std::optional<platform::EvaluationResult>>();
    window_->webview().call_async(body, [result](platform::EvaluationResult value) { *result = std::move(value); });
    loop().run_until([&] { return result->has_value(); }, 10s);
    if (!*result || !**result) return nullptr;
    return nlohmann::json::parse(***result, nullptr, false);
  }

  // Opens a file manager's stand-in offering these files; finds it and the
  // web view on the screen.
  void open_source(const std::vector<std::filesystem::path>& files) {
    auto source = platform::testing::open_file_drag_source(loop(), files);
    ASSERT_TRUE(source) << source.error();
    source_window_ = std::move(*source);
    source_ = source_window_->pick_up_point();
    view_ = webview_screen_origin(*window_);
  }

  // Each input is followed by a while of the loop turning, for the drag
  // protocol's messages between the two applications.
  void settle() { loop().run_until([] { return false; }, 150ms); }
  void move_to(ScreenPoint point) {
    platform::testing::move_pointer(loop(), point);
    settle();
  }
  void release() {
    platform::testing::release_button(loop());
    settle();
  }
  ScreenPoint in_view(int x, int y) const { return {view_.x + x, view_.y + y}; }

  // Picks the files up in the source and starts dragging them.
  void pick_up() {
    move_to(source_);
    platform::testing::press_button(loop());
    settle();
    move_to({source_.x + 15, source_.y + 15});
    move_to({source_.x + 30, source_.y + 30});
  }

  std::vector<WindowEventKind> kinds() const {
    std::vector<WindowEventKind> collapsed;
    for (const Drag& drag : drags_) {
      if (collapsed.empty() || collapsed.back() != drag.kind || drag.kind != WindowEventKind::drag_over) {
        collapsed.push_back(drag.kind);
      }
    }
    return collapsed;
  }

  const Drag* last(WindowEventKind kind) const {
    for (auto it = drags_.rbegin(); it != drags_.rend(); ++it) {
      if (it->kind == kind) return &*it;
    }
    return nullptr;
  }

  std::filesystem::path files_;
  LoopbackServer server_;
  std::unique_ptr<platform::Desktop> desktop_;
  std::unique_ptr<platform::Window> window_;
  std::vector<Drag> drags_;
  std::unique_ptr<platform::testing::FileDragSource> source_window_;
  ScreenPoint source_;
  ScreenPoint view_;
};

TEST_F(FileDrags, TheShellTakesEveryDragAndThePageGetsNone) {
  open_window(true);
  open_source({files_ / "photo.png", files_ / "notes with space.txt"});
  if (HasFatalFailure()) return;

  // Over the view and out again, then back in and dropped.
  pick_up();
  move_to(in_view(100, 100));
  move_to(in_view(140, 120));
  move_to(in_view(180, 140));
  move_to(source_);
  move_to(in_view(200, 160));
  move_to(in_view(240, 180));
  move_to(in_view(260, 190));
  release();
  loop().run_until([&] { return last(WindowEventKind::drag_drop) != nullptr; }, 5s);

  EXPECT_EQ(kinds(), (std::vector{WindowEventKind::drag_enter, WindowEventKind::drag_over, WindowEventKind::drag_leave,
                                  WindowEventKind::drag_enter, WindowEventKind::drag_over, WindowEventKind::drag_drop}));
  const std::vector<std::string> dragged{(files_ / "photo.png").string(), (files_ / "notes with space.txt").string()};
  const Drag* enter = last(WindowEventKind::drag_enter);
  const Drag* drop = last(WindowEventKind::drag_drop);
  ASSERT_NE(enter, nullptr);
  ASSERT_NE(drop, nullptr);
  EXPECT_EQ(enter->paths, dragged);
  EXPECT_EQ(drop->paths, dragged);
  // Positions are where the pointer was in the view.
  EXPECT_NEAR(drop->position.x, 260, 2);
  EXPECT_NEAR(drop->position.y, 190, 2);
  const Drag* over = last(WindowEventKind::drag_over);
  ASSERT_NE(over, nullptr);
  EXPECT_GE(over->position.x, 190);
  EXPECT_LE(over->position.x, 262);

  EXPECT_EQ(page("return window.heard;"), (nlohmann::json{{"dragenter", 0}, {"dragover", 0}, {"drop", 0}, {"dragleave", 0}}));
}

// Without dragDropEnabled the engine keeps drags to itself, as a browser
// would: the same drop reaches the page's handlers and the window says nothing.
TEST_F(FileDrags, WithoutDragDropThePageHandlesTheDrop) {
  open_window(false);
  open_source({files_ / "photo.png"});
  if (HasFatalFailure()) return;
  pick_up();
  move_to(in_view(100, 100));
  move_to(in_view(150, 150));
  move_to(in_view(200, 200));
  release();
  ASSERT_TRUE(loop().run_until([&] { return page("return window.heard.drop;") == 1; }, 5s));
  EXPECT_TRUE(drags_.empty());
}

}  // namespace
}  // namespace nuvri::testing
