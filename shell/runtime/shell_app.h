#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "shell/runtime/shell_state.h"

namespace nuvri {

// Application-wide events the shell reports to the application's callback.
enum class RunEvent { ready, loop_destroyed };

using RunEventHandler = std::function<void(RunEvent)>;

// The built application: the shell's state plus the event loop that owns the
// main thread while it runs.
class ShellApp {
 public:
  explicit ShellApp(std::unique_ptr<ShellState> state);
  ~ShellApp();
  ShellApp(const ShellApp&) = delete;
  ShellApp& operator=(const ShellApp&) = delete;

  ShellState& state() { return *state_; }

  // Runs the loop until the last window is gone or the application quits;
  // creates the windows of the settings once launching has finished. A fatal
  // error inside the loop stops it and is raised again here.
  void run(const RunEventHandler& on_event);

  // Creates one window with its web view, as the settings describe it.
  std::expected<void, std::string> create_window(const WindowSettings& settings);

 private:
  void on_window_event(const std::string& label, const platform::WindowEvent& event);
  void clean_up();

  std::unique_ptr<ShellState> state_;
  std::optional<std::string> loop_fatal_;
  bool cleaned_up_ = false;
};

}  // namespace nuvri
