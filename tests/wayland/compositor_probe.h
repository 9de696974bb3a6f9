#pragma once
// The toplevels of a Wayland session as its compositor reports them: the
// sway that scripts/with-wayland starts, asked through its IPC socket
// (swaymsg, SWAYSOCK). Wayland gives a client no view of other clients'
// windows, so a test looks at the program from the compositor's side.
#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace nuvri::testing {

struct Toplevel {
  pid_t pid = 0;
  std::string app_id;
  std::string title;
  int width = 0;  // the toplevel's own geometry, as the compositor lays it out
  int height = 0;
};

class CompositorProbe {
 public:
  // Whether there is a compositor to ask.
  bool connected() const;
  // The mapped toplevels of that process now, in the compositor's order.
  std::vector<Toplevel> toplevels_of(pid_t pid) const;
  // The first mapped toplevel of that process, once it has one.
  std::optional<Toplevel> wait_for_toplevel_of(pid_t pid, std::chrono::milliseconds timeout) const;
  // Asks the process's toplevels to close, as a window's close button does
  // (xdg_toplevel.close); false when the compositor refuses the command.
  bool request_close(pid_t pid) const;
};

}  // namespace nuvri::testing
