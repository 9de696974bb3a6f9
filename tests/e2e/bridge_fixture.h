#pragma once
// Pieces the bridge's end-to-end tests share, beyond the inline service and
// access rules of api_support.h: an echo service, a capture of this
// process's standard error, and the in-page snippet that turns an invoke into
// a JSON outcome.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "shell/bridge/service.h"
#include "tests/e2e/api_support.h"

namespace nuvri::testing {

// "echo" answers with the call's body as it came: JSON as JSON, raw bytes
// as raw bytes. Other commands are unknown.
inline std::unique_ptr<Service> make_echo_service(std::string name) {
  return std::make_unique<InlineService>(std::move(name), [](const ServiceCall& call, Reply& reply) {
    if (call.command != "echo") return false;
    if (const auto* bytes = std::get_if<RawBytes>(&call.bridge_call.body)) {
      reply(BridgeReply::ok_raw(*bytes));
    } else {
      reply(BridgeReply::ok(std::get<nlohmann::json>(call.bridge_call.body)));
    }
    return true;
  });
}

// Everything this process writes to its file descriptor 2 between
// construction and finish(). A thread drains the pipe, so a chatty library
// cannot fill it and block the writer.
class StderrCapture {
 public:
  StderrCapture() {
    std::fflush(stderr);
    int fds[2];
    // macOS has no pipe2. A program started in between may inherit the ends;
    // one started later inherits the write end anyway, as its standard error.
    if (pipe(fds) != 0) throw std::runtime_error("pipe failed");
    for (const int end : fds) fcntl(end, F_SETFD, FD_CLOEXEC);
    read_end_ = fds[0];
    saved_ = dup(STDERR_FILENO);
    dup2(fds[1], STDERR_FILENO);
    close(fds[1]);
    reader_ = std::thread([this] {
      char buffer[4096];
      for (;;) {
        const ssize_t got = read(read_end_, buffer, sizeof buffer);
        if (got <= 0) return;
        const std::lock_guard lock(mutex_);
        text_.append(buffer, static_cast<std::size_t>(got));
      }
    });
  }
  StderrCapture(const StderrCapture&) = delete;
  StderrCapture& operator=(const StderrCapture&) = delete;
  ~StderrCapture() { finish(); }

  // What has been written so far (the capture goes on).
  std::string text() const {
    const std::lock_guard lock(mutex_);
    return text_;
  }

  // Restores the real standard error and returns what was written meanwhile.
  std::string finish() {
    if (saved_ < 0) return text_;
    std::fflush(stderr);
    dup2(saved_, STDERR_FILENO);  // closes the pipe's last write end
    close(saved_);
    saved_ = -1;
    reader_.join();
    close(read_end_);
    return text_;
  }

 private:
  int read_end_ = -1;
  int saved_ = -1;
  std::thread reader_;
  mutable std::mutex mutex_;
  std::string text_;
};

// The body of an async page function that invokes `command_js` with
// `payload_js` (both JavaScript expressions) and returns {ok: value} or
// {err: reason}.
inline std::string invoke_outcome_js(std::string_view command_js, std::string_view payload_js) {
  return "try { return {ok: await window.__SHELL_INTERNALS__.invoke(" + std::string(command_js) + ", " +
         std::string(payload_js) + ")}; } catch (reason) { return {err: reason}; }";
}

}  // namespace nuvri::testing
