#pragma once
// Handing URLs and paths to other programs, and showing files in the file
// manager. Every function blocks until its work is done and may be called
// from any thread; none of them touches a window.
//
// A target is always exactly one argument of the program that gets it:
// no shell ever sees it and nothing splits or expands it. Because a target
// that begins with "-" would read as an option, a path target is passed as
// "./" followed by it (the same file) and a URL target follows a "--"
// end-of-options marker (no URL with a scheme begins with "-").
#include <expected>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace nuvri::platform {

enum class LaunchTargetKind { url, path };

struct LaunchTarget {
  LaunchTargetKind kind = LaunchTargetKind::url;
  std::string text;
};

// A program that was run and waited for.
struct WaitedLaunch {
  // What was run: the program, then its arguments.
  std::vector<std::string> command_line;
  // As the system reports it, undecoded (0 for a clean exit).
  int wait_status = 0;
};

// Opens the target with the desktop's default application for it, without
// waiting: only a launcher that cannot be started is an error (the system's
// message); whatever it does afterwards is not examined.
std::expected<void, std::string> open_with_default_application(const LaunchTarget& target);

// Runs the named program with the target and waits for it to end. An error
// only when it cannot be started; its exit status comes back in the result.
std::expected<WaitedLaunch, std::string> open_with_program(std::string_view program, const LaunchTarget& target);

// Shows the items, given as absolute canonical paths, selected in the file
// manager, in one request. Without a file manager that answers, opens the
// folder of the first item instead.
std::expected<void, std::string> reveal_in_file_manager(std::span<const std::string> canonical_paths);

}  // namespace nuvri::platform
