#pragma once
// Pieces the bridge's end-to-end tests (and the bridge benchmark) share: a
// service whose commands a test writes inline, extra access rules for such a
// service, a capture of this process's standard error, and the in-page
// snippet that turns an invoke into a JSON outcome.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "access/access_authority.h"
#include "access/command_rule.h"
#include "access/glob.h"
#include "shell/app_context.h"
#include "shell/service.h"
#include "tests/e2e/shell_harness.h"

namespace nuvri::testing {

// A service whose command entry is a lambda; returning false means "unknown".
class ScriptedService final : public Service {
 public:
  using Handler = std::function<bool(const ServiceCall&, Reply&)>;
  ScriptedService(std::string name, Handler handler) : name_(std::move(name)), handler_(std::move(handler)) {}
  std::string_view name() const override { return name_; }
  bool handle(const ServiceCall& call, Reply& reply) override { return handler_(call, reply); }

 private:
  std::string name_;
  Handler handler_;
};

// "echo" answers with the call's body as it came: JSON as JSON, raw bytes
// as raw bytes. Other commands are unknown.
inline std::unique_ptr<Service> make_echo_service(std::string name) {
  return std::make_unique<ScriptedService>(std::move(name), [](const ServiceCall& call, Reply& reply) {
    if (call.command != "echo") return false;
    if (const auto* bytes = std::get_if<RawBytes>(&call.call.body)) {
      reply(BridgeReply::ok_raw(*bytes));
    } else {
      reply(BridgeReply::ok(std::get<nlohmann::json>(call.call.body)));
    }
    return true;
  });
}

// Swaps the context's authority for one with the same tables plus a rule
// admitting each of `commands` from local pages in the window "main", so a
// test-only service can be reached the way the built-in ones are.
inline void admit_local_commands(AppContext& context, const std::vector<std::string>& commands) {
  const AccessAuthority& base = *context.authority;
  RuleTable allowed = base.allowed();
  auto main_only = GlobPattern::compile("main");
  if (!main_only) throw std::runtime_error(main_only.error());
  for (const std::string& command : commands) {
    allowed[command].push_back(CommandRule{LocalPages{}, {*main_only}, {}, std::nullopt});
  }
  auto made = create_authority(base.catalogue(), std::move(allowed), base.denied(), base.command_scopes(),
                               base.global_scopes(), base.checks_app_commands());
  if (!made) throw std::runtime_error(made.error());
  context.authority = std::move(*made);
}

// Everything this process writes to its file descriptor 2 between
// construction and finish(). A thread drains the pipe, so a chatty library
// cannot fill it and block the writer.
class StderrCapture {
 public:
  StderrCapture() {
    std::fflush(stderr);
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    read_end_ = fds[0];
    saved_ = dup(STDERR_FILENO);
    dup2(fds[1], STDERR_FILENO);
    close(fds[1]);
    reader_ = std::thread([this] {
      char buffer[4096];
      for (;;) {
        const ssize_t got = read(read_end_, buffer, sizeof buffer);
        if (got <= 0) return;
        text_.append(buffer, static_cast<std::size_t>(got));
      }
    });
  }
  StderrCapture(const StderrCapture&) = delete;
  StderrCapture& operator=(const StderrCapture&) = delete;
  ~StderrCapture() { finish(); }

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
