// Pointer and keyboard input through the X server's test extension, driven
// by xdotool.
#include <chrono>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/gtk/testing/x11_probe.h"
#include "platform/gtk/testing/xdotool.h"
#include "platform/testing/probe.h"
#include "tests/support/child_process.h"

namespace nuvri::platform::testing {
namespace {

// The enumerator's value reaches xdotool unchanged, so it has to be an X button number.
std::string button_number(PointerButton button) { return std::to_string(static_cast<int>(button)); }

// xdotool's name for a chord: "primary" is Control on this desktop.
std::string x11_chord(const std::string& chord) {
  std::string named;
  std::size_t start = 0;
  // With `<=` the last part is handled too, even an empty one: "primary+c" gives "ctrl" with start
  // at 8, then "c" with start at 10, past the size of 9, and the result is "ctrl+c".
  while (start <= chord.size()) {
    std::size_t end = chord.find('+', start);
    if (end == std::string::npos) end = chord.size();
    const std::string part = chord.substr(start, end - start);
    if (!named.empty()) named += '+';
    named += part == "primary" ? "ctrl" : part;
    start = end + 1;
  }
  return named;
}

}  // namespace

void run_xdotool(EventLoop& loop, const std::vector<std::string>& arguments) {
  nuvri::testing::ChildProcess child("/usr/bin/xdotool", arguments);
  std::optional<int> status;
  // A zero wait only polls, so the loop is never blocked while xdotool runs.
  loop.run_until([&] { return (status = child.wait_for_exit(std::chrono::milliseconds(0))).has_value(); },
                 std::chrono::seconds(20));
  // An empty status also compares unequal to 0, so a run that has not ended when the loop gives up
  // throws as well.
  if (status != 0) throw std::runtime_error("xdotool failed: " + child.standard_error());
}

// xdotool's --sync waits for the pointer to report a motion; the virtual
// display reports none for a move to where the pointer already is, and the
// wait then runs for many seconds before xdotool gives up. Such a move is
// no move at all.
void move_pointer(EventLoop& loop, ScreenPoint to) {
  if (nuvri::testing::X11Probe().pointer_position() == std::pair{to.x, to.y}) return;
  run_xdotool(loop, {"mousemove", "--sync", std::to_string(to.x), std::to_string(to.y)});
}

// The button stays down after xdotool exits, so a drag is this, move_pointer, then release_button.
void press_button(EventLoop& loop, PointerButton button) { run_xdotool(loop, {"mousedown", button_number(button)}); }

void release_button(EventLoop& loop, PointerButton button) { run_xdotool(loop, {"mouseup", button_number(button)}); }

void click(EventLoop& loop, const Click& how) {
  std::vector<std::string> arguments;
  // Keys and clicks share one command line, as in "keydown ctrl click ... keyup ctrl", so the keys
  // are still held when the clicks arrive.
  for (const std::string& key : how.held) arguments.insert(arguments.end(), {"keydown", x11_chord(key)});
  arguments.insert(arguments.end(), {"click", "--repeat", std::to_string(how.count), "--delay",
                                     std::to_string(how.gap.count()), button_number(how.button)});
  for (const std::string& key : how.held) arguments.insert(arguments.end(), {"keyup", x11_chord(key)});
  run_xdotool(loop, arguments);
}

void press_keys(EventLoop& loop, const std::vector<std::string>& chords) {
  // Modifiers already down are lifted while the chords are typed, so they don't alter them.
  std::vector<std::string> arguments{"key", "--clearmodifiers"};
  for (const std::string& chord : chords) arguments.push_back(x11_chord(chord));
  run_xdotool(loop, arguments);
}

}  // namespace nuvri::platform::testing
