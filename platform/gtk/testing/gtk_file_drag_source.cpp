// A file drag from another application: the drag_source helper, a GTK
// program of its own whose window offers the files as text/uri-list.
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/gtk/testing/x11_probe.h"
#include "platform/testing/probe.h"
#include "tests/support/child_process.h"

namespace nuvri::platform::testing {
namespace {

// Runs the helper as a child process and finds its window through a separate X connection. centre_
// is filled in by wait_until_shown(), so pick_up_point() has a meaning only after that has
// returned true.
class HelperDragSource final : public FileDragSource {
 public:
  explicit HelperDragSource(const std::vector<std::filesystem::path>& files)
      : process_(NUVRI_DRAG_SOURCE, arguments(files)) {}

  ScreenPoint pick_up_point() const override { return centre_; }

  bool wait_until_shown(EventLoop& loop) {
    std::optional<nuvri::testing::XWindowId> window;
    // Each check spends about 50 ms looking, within an overall limit of ten seconds. The predicate
    // assigns window, so the id found is still there after the wait.
    loop.run_until([&] { return (window = x11_.wait_for_window_of(process_.pid(), std::chrono::milliseconds(50))).has_value(); },
                   std::chrono::seconds(10));
    if (!window) return false;
    const nuvri::testing::XGeometry geometry = x11_.geometry(*window);
    // The middle of the window in root coordinates: a 200 by 200 window at (0, 0) gives (100,
    // 100).
    centre_ = {geometry.x + geometry.width / 2, geometry.y + geometry.height / 2};
    return true;
  }

  std::string standard_error() { return process_.standard_error(); }

 private:
  static std::vector<std::string> arguments(const std::vector<std::filesystem::path>& files) {
    std::vector<std::string> paths;
    for (const auto& file : files) paths.push_back(file.string());
    return paths;
  }

  nuvri::testing::ChildProcess process_;
  nuvri::testing::X11Probe x11_;
  ScreenPoint centre_;
};

}  // namespace

std::expected<std::unique_ptr<FileDragSource>, std::string> open_file_drag_source(
    EventLoop& loop, const std::vector<std::filesystem::path>& files) {
  auto source = std::make_unique<HelperDragSource>(files);
  if (!source->wait_until_shown(loop)) {
    // The helper's error output is added because it may tell why no window came up.
    return std::unexpected("the drag source's window did not show: " + source->standard_error());
  }
  return source;
}

}  // namespace nuvri::platform::testing
