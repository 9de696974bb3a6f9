#include "platform/common/drag_reports.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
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

// GTK's callbacks: motions, leaves and drops, the paths only when asked for,
// and a leave just ahead of every drop. "ask" is the toolkit asked for the
// paths, "done" the drop told it is finished; "turn" is the loop going round.
struct RequestedStep {
  enum { move, drop, paths, no_paths, leave, turn } what;
  PhysicalPosition at{};
};

struct RequestedCase {
  const char* name;
  std::vector<RequestedStep> steps;
  std::vector<std::string> reported;
};

TEST(RequestedPathDragReports, CallbackSequencesBecomeTheDragEventsOfOneDragAtATime) {
  using S = RequestedStep;
  const std::vector<std::string> files{"/home/u/a.txt"};
  const std::vector<RequestedCase> cases{
      {"it enters once the paths are known, where the pointer is then",
       {{S::move, {1, 1}}, {S::move, {2, 2}}, {S::paths}, {S::move, {3, 3}}, {S::drop, {4, 4}}},
       {"ask", "enter /home/u/a.txt @2,2", "over @3,3", "drop /home/u/a.txt @4,4", "done"}},
      {"a drop before the paths waits for them",
       {{S::move, {1, 1}}, {S::drop, {2, 2}}, {S::paths}},
       {"ask", "enter /home/u/a.txt @1,1", "drop /home/u/a.txt @2,2", "done"}},
      {"a drop with no motion before it enters there, then drops",
       {{S::drop, {5, 6}}, {S::paths}},
       {"ask", "enter /home/u/a.txt @5,6", "drop /home/u/a.txt @5,6", "done"}},
      {"a drag offering no files enters with no paths",
       {{S::move, {1, 1}}, {S::no_paths}, {S::leave}, {S::turn}},
       {"ask", "enter @1,1", "leave"}},
      {"a leave just ahead of a drop is no leave",
       {{S::move, {1, 1}}, {S::paths}, {S::leave}, {S::drop, {2, 2}}, {S::turn}},
       {"ask", "enter /home/u/a.txt @1,1", "drop /home/u/a.txt @2,2", "done"}},
      {"a motion after a leave that has not settled: the drag never left",
       {{S::move, {1, 1}}, {S::paths}, {S::leave}, {S::move, {2, 2}}, {S::turn}, {S::leave}, {S::turn}},
       {"ask", "enter /home/u/a.txt @1,1", "over @2,2", "leave"}},
      {"no leave without an enter, and paths that come late count for nothing",
       {{S::leave}, {S::turn}, {S::move, {1, 1}}, {S::leave}, {S::turn}, {S::paths}},
       {"ask"}},
      {"the next drag starts afresh",
       {{S::move, {1, 1}}, {S::paths}, {S::leave}, {S::turn}, {S::move, {2, 2}}, {S::no_paths}, {S::drop, {3, 3}}},
       {"ask", "enter /home/u/a.txt @1,1", "leave", "ask", "enter @2,2", "drop @3,3", "done"}},
  };
  for (const RequestedCase& c : cases) {
    std::vector<std::string> reported;
    RequestedPathDragReports drags([&](const WindowEvent& event) { reported.push_back(describe(event)); });
    bool leave_to_settle = false;
    for (const RequestedStep& step : c.steps) {
      switch (step.what) {
        case S::move:
          if (drags.moved(step.at)) reported.emplace_back("ask");
          break;
        case S::drop: {
          const auto result = drags.dropped(step.at);
          if (result.ask_for_paths) reported.emplace_back("ask");
          if (result.reported) reported.emplace_back("done");
          break;
        }
        case S::paths:
        case S::no_paths:
          if (drags.paths_arrived(step.what == S::paths ? files : std::vector<std::string>{})) {
            reported.emplace_back("done");
          }
          break;
        case S::leave: leave_to_settle = drags.left() || leave_to_settle; break;
        case S::turn:
          if (std::exchange(leave_to_settle, false)) drags.settle_leave();
          break;
      }
    }
    EXPECT_EQ(reported, c.reported) << c.name;
  }
}

}  // namespace
}  // namespace nuvri::platform
