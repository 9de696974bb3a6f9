#pragma once
// What the opener's end-to-end tests run against: fake launchers first on
// PATH that record how they were called, and a private session bus with a
// fake file manager that records what it was asked to show. Set up once per
// test program, before the first shell starts.
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/child_process.h"

namespace nuvri::testing {

// One run of a fake launcher.
struct RecordedLaunch {
  std::string program;             // "xdg-open", or the name of the fake program
  std::vector<std::string> args;   // its argument vector after argv[0]
  pid_t parent = 0;                // its parent process when it ran
};

class OpenerEnvironment {
 public:
  static OpenerEnvironment& get();

  const std::filesystem::path& root() const { return root_; }
  // Where the fake programs live; first on PATH.
  std::filesystem::path bin() const { return root_ / "bin"; }

  // Runs of the fake launchers since the last clear, oldest first.
  std::vector<RecordedLaunch> launches() const;
  void clear_launches() const;
  // Waits (without turning any loop) for at least `count` runs.
  std::vector<RecordedLaunch> wait_for_launches(std::size_t count,
                                                std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;

  // The fake file manager's calls since the last clear, one JSON object each.
  std::vector<nlohmann::json> file_manager_calls() const;
  void clear_file_manager_calls() const;
  // Takes the fake off the bus (no file manager answers), and puts it back.
  void stop_file_manager();
  void start_file_manager();

  void set_up();
  void tear_down();

 private:
  // How often the fake file manager has said `word` on standard error.
  std::size_t said(std::string_view word) const;

  std::filesystem::path root_;
  // dbus-run-session: the private bus, which lives as long as the fake file
  // manager it runs.
  std::unique_ptr<ChildProcess> session_;
  pid_t file_manager_ = 0;
};

}  // namespace nuvri::testing
