// A file drag from another application on macOS: the drag_source helper, an
// AppKit program of its own (a drag session in this process would run its
// tracking loop on the test's main thread, which must stay free to post the
// input that moves it).
#import "platform/cocoa/testing/quartz.h"

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/child_process.h"

// CMake names the helper's path; the Linux syntax check builds nothing to name.
#if !defined(NUVRI_DRAG_SOURCE) && !defined(__APPLE__)
#define NUVRI_DRAG_SOURCE "nuvri_drag_source"
#endif

namespace nuvri::platform::testing {
namespace {

class HelperDragSource final : public FileDragSource {
 public:
  explicit HelperDragSource(const std::vector<std::filesystem::path>& files)
      : process_(NUVRI_DRAG_SOURCE, arguments(files)) {}

  ScreenPoint pick_up_point() const override { return centre_; }

  // Waits for the helper's "at <x> <y>" (Quartz points).
  bool wait_until_shown(EventLoop& loop) {
    double x = 0;
    double y = 0;
    const bool shown = loop.run_until(
        [&] {
          const std::string said = process_.standard_error();
          return std::sscanf(said.c_str(), "at %lf %lf", &x, &y) == 2;
        },
        std::chrono::seconds(10));
    if (!shown) return false;
    const CGFloat scale = appkit::pixels_per_point();
    centre_ = {static_cast<int>(x * scale), static_cast<int>(y * scale)};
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
  ScreenPoint centre_;
};

}  // namespace

std::expected<std::unique_ptr<FileDragSource>, std::string> open_file_drag_source(
    EventLoop& loop, const std::vector<std::filesystem::path>& files) {
  auto source = std::make_unique<HelperDragSource>(files);
  if (!source->wait_until_shown(loop)) {
    return std::unexpected("the drag source's window did not show: " + source->standard_error());
  }
  return source;
}

}  // namespace nuvri::platform::testing
