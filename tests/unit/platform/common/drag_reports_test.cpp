/*
 * Replays sequences of drag callbacks through DragReports and compares the window events it emits,
 * each turned into one line of text. A table gives the steps and the lines expected. An over, drop
 * or leave event comes out only inside a drag that has been entered, and a drop or a leave ends
 * that drag.
 */
#include "platform/common/drag_reports.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace nuvri::platform {
namespace {

// Paths are printed for every kind, so a stray path on an over or leave event would fail the
// comparison. The position is left out for a leave, which has none to check.
std::string describe(const WindowEvent& event) {
  std::string text;
  switch (event.kind) {
    case WindowEventKind::drag_enter: text = "enter"; break;
    case WindowEventKind::drag_over: text = "over"; break;
    case WindowEventKind::drag_drop: text = "drop"; break;
    case WindowEventKind::drag_leave: text = "leave"; break;
    default: text = "other"; break;
  }
  for (const std::string& path : event.paths) text += " " + path;
  if (event.kind != WindowEventKind::drag_leave) {
    text += " @" + std::to_string(event.drag_position.x) + "," + std::to_string(event.drag_position.y);
  }
  return text;
}

struct Step {
  enum { enter, move, drop, leave } what;
  // The default lets a leave step omit its position, as left() takes none.
  PhysicalPosition at{};
};

struct Case {
  const char* name;
  std::vector<Step> steps;
  std::vector<std::string> reported;
};

TEST(DragReports, CallbacksBecomeTheDragEventsOfOneDragAtATime) {
  const std::vector<std::string> files{"/home/u/a.txt", "/home/u/b c.png"};
  const std::vector<Case> cases{
      {"enter, moves, drop",
       {{Step::enter, {1, 2}}, {Step::move, {3, 4}}, {Step::move, {5, 6}}, {Step::drop, {7, 8}}},
       {"enter /home/u/a.txt /home/u/b c.png @1,2", "over @3,4", "over @5,6", "drop /home/u/a.txt /home/u/b c.png @7,8"}},
      {"enter then leave", {{Step::enter, {1, 1}}, {Step::leave}}, {"enter /home/u/a.txt /home/u/b c.png @1,1", "leave"}},
      {"a drop with nothing before it enters first",
       {{Step::drop, {9, 9}}},
       {"enter /home/u/a.txt /home/u/b c.png @9,9", "drop /home/u/a.txt /home/u/b c.png @9,9"}},
      {"no leave, move or second end without an enter",
       {{Step::leave}, {Step::move, {1, 1}}, {Step::enter, {2, 2}}, {Step::drop, {3, 3}}, {Step::leave}, {Step::move, {4, 4}}},
       {"enter /home/u/a.txt /home/u/b c.png @2,2", "drop /home/u/a.txt /home/u/b c.png @3,3"}},
      {"a second enter inside is a move",
       {{Step::enter, {1, 1}}, {Step::enter, {2, 2}}, {Step::leave}},
       {"enter /home/u/a.txt /home/u/b c.png @1,1", "over @2,2", "leave"}},
      {"the next drag starts afresh",
       {{Step::enter, {1, 1}}, {Step::leave}, {Step::enter, {2, 2}}, {Step::leave}},
       {"enter /home/u/a.txt /home/u/b c.png @1,1", "leave", "enter /home/u/a.txt /home/u/b c.png @2,2", "leave"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> reported;
    // A new DragReports for each case keeps a drag left open by one case out of the next.
    DragReports drags([&](const WindowEvent& event) { reported.push_back(describe(event)); });
    for (const Step& step : c.steps) {
      switch (step.what) {
        // An enter and a drop both pass the files. A drop with no enter before it needs them
        // twice: at 9,9 it reports an enter with both paths, then the drop. A second enter while
        // inside comes out as an over, without paths.
        case Step::enter: drags.entered(files, step.at); break;
        case Step::move: drags.moved(step.at); break;
        case Step::drop: drags.dropped(files, step.at); break;
        case Step::leave: drags.left(); break;
      }
    }
    EXPECT_EQ(reported, c.reported) << c.name;
  }
}

}  // namespace
}  // namespace nuvri::platform
