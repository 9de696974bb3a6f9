#pragma once
// A program started by a test, with its standard error captured.
#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace nuvri::testing {

class ChildProcess {
 public:
  // Starts program with these arguments (argv[0] is the program).
  explicit ChildProcess(const std::string& program, const std::vector<std::string>& arguments = {});
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  pid_t pid() const { return pid_; }
  // The exit status once the process has ended by itself within the timeout;
  // -signal when a signal ended it; nothing while it still runs.
  std::optional<int> wait_for_exit(std::chrono::milliseconds timeout);
  // Everything the process wrote to standard error so far (all of it once it has ended).
  std::string standard_error();

 private:
  void drain_stderr();
  pid_t pid_ = -1;
  int stderr_fd_ = -1;
  std::string stderr_;
  std::optional<int> status_;
};

}  // namespace nuvri::testing
