#include "tests/support/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>
#include <thread>

extern char** environ;

namespace nuvri::testing {

ChildProcess::ChildProcess(const std::string& program, const std::vector<std::string>& arguments) {
  int pipe_fds[2];
#if defined(__linux__)
  if (pipe2(pipe_fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
#else
  // macOS has no pipe2: a program the shell spawns in between may inherit
  // the ends, which only delays the end of standard error until it exits.
  if (pipe(pipe_fds) != 0) throw std::runtime_error("pipe failed");
  for (const int end : pipe_fds) fcntl(end, F_SETFD, FD_CLOEXEC);
#endif
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], STDERR_FILENO);
  std::vector<std::string> args{program};
  args.insert(args.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  const int error = posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(pipe_fds[1]);
  stderr_fd_ = pipe_fds[0];
  if (error != 0) throw std::runtime_error("cannot start " + program);
  fcntl(stderr_fd_, F_SETFL, O_NONBLOCK);
}

ChildProcess::~ChildProcess() {
  if (!status_ && pid_ > 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  if (stderr_fd_ >= 0) close(stderr_fd_);
}

void ChildProcess::drain_stderr() {
  char buffer[4096];
  for (;;) {
    const ssize_t got = read(stderr_fd_, buffer, sizeof buffer);
    if (got <= 0) return;
    stderr_.append(buffer, static_cast<std::size_t>(got));
  }
}

std::optional<int> ChildProcess::wait_for_exit(std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!status_) {
    drain_stderr();
    int raw = 0;
    if (waitpid(pid_, &raw, WNOHANG) == pid_) {
      status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : -WTERMSIG(raw);
      break;
    }
    if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // Whatever was still in the pipe when the process ended. The engine's
  // helper processes inherit the pipe and may hold it open a little longer,
  // so read without blocking for a short while rather than to the end.
  const auto drain_until = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
  while (std::chrono::steady_clock::now() < drain_until) {
    pollfd ready{stderr_fd_, POLLIN, 0};
    if (poll(&ready, 1, 20) > 0) {
      char buffer[4096];
      const ssize_t got = read(stderr_fd_, buffer, sizeof buffer);
      if (got == 0) break;
      if (got > 0) stderr_.append(buffer, static_cast<std::size_t>(got));
    }
  }
  return status_;
}

std::string ChildProcess::standard_error() {
  drain_stderr();
  return stderr_;
}

}  // namespace nuvri::testing
