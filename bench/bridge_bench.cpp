// Bridge round trips between a local page and the shell, over the "ipc"
// scheme and over message posting, and 16 MiB of raw bytes there and back,
// each against the engine's floor (nuvri_floor_bridge) running the same page
// loops (bench/bridge_loops.h). Repetitions alternate the shell and the
// floor, so the drift of a busy machine falls on both; medians are reported.
//
//   scripts/with-display build/bench/nuvri_bridge_bench build/bench/nuvri_floor_bridge [repetitions]
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/bridge_loops.h"
#include "tests/e2e/api_support.h"

extern char** environ;

namespace nuvri::testing {
namespace {

using nlohmann::json;
using namespace std::chrono_literals;

// "ping" is the cheapest call there is: no arguments read, a constant reply.
// "echo" answers the raw bytes it was sent.
bool bench_command(const ServiceCall& call, Reply& reply) {
  if (call.command == "ping") {
    reply(BridgeReply::ok_json_text("1"));
    return true;
  }
  if (call.command != "echo") return false;
  if (const auto* bytes = std::get_if<RawBytes>(&call.call.body)) {
    reply(BridgeReply::ok_raw(*bytes));
  } else {
    reply(BridgeReply::error("echo takes raw bytes"));
  }
  return true;
}

std::string script(std::string_view prologue, std::string_view loops, std::string_view epilogue = {}) {
  std::string text(prologue);
  text.append("const figures = await (async () => {").append(loops).append("})();");
  text.append(epilogue);
  text.append("return figures;");
  return text;
}

json checked(json figures, std::string_view what) {
  if (!figures.is_object() || figures.contains("exception")) {
    throw std::runtime_error(std::string(what) + " failed: " + figures.dump());
  }
  return figures;
}

// One run of every loop in the shell. The message-posting loops go last:
// they leave the page on that transport until it is loaded again.
json run_shell(ShellHarness& shell) {
  json figures;
  figures["scheme"] = checked(shell.eval(script(R"js(
    const { invoke } = window.__SHELL__.core;
    const roundTrip = () => invoke("plugin:bench|ping");
  )js", bench::kRoundTripLoops), 300s), "the scheme round trips");

  figures["transfer"] = checked(shell.eval(script(R"js(
    const { invoke } = window.__SHELL__.core;
    const transfer = (bytes) => invoke("plugin:bench|echo", bytes);
  )js", bench::kTransferLoop), 300s), "the transfer");

  // The page's first call over the scheme fails, and its transport posts
  // messages from then on.
  figures["message"] = checked(shell.eval(script(std::string(kBlockSchemeCallsJs) + R"js(
    window.benchFallbackForced = true;
    const { invoke } = window.__SHELL__.core;
    const roundTrip = () => invoke("plugin:bench|ping");
  )js", bench::kRoundTripLoops, R"js(
    if (window.blockedSchemeCalls !== 1) {
      throw new Error("expected exactly one blocked scheme call, saw " + window.blockedSchemeCalls);
    }
  )js"), 300s), "the message-posting round trips");

  shell.webview().reload();
  const bool reloaded = shell.pump_until([&shell] {
    return shell.eval("return document.readyState === 'complete' && !window.benchFallbackForced;", 2s) == true;
  });
  if (!reloaded) throw std::runtime_error("the local page did not load again");
  return figures;
}

// Closes a file descriptor when it goes out of scope.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() { reset(); }
  int get() const { return fd_; }
  void reset() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
  }

 private:
  int fd_;
};

// Runs the floor to the end and parses the JSON line it prints.
json run_floor(const std::string& path) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  Descriptor read_end(fds[0]);
  Descriptor write_end(fds[1]);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, write_end.get(), STDOUT_FILENO);
  std::string program = path;
  char* argv[] = {program.data(), nullptr};
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) throw std::runtime_error("could not start " + path);
  write_end.reset();

  std::string output;
  char buffer[4096];
  for (ssize_t got; (got = read(read_end.get(), buffer, sizeof buffer)) != 0;) {
    if (got < 0) {
      if (errno == EINTR) continue;
      break;
    }
    output.append(buffer, static_cast<std::size_t>(got));
  }
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error("the floor failed");
  return checked(json::parse(output.substr(0, output.find('\n')), nullptr, false), "the floor");
}

struct Figure {
  const char* name;
  json::json_pointer pointer;
  const char* unit;
  bool higher_is_better;
  double target;  // the ratio shell/floor to stay within
};

double median(std::vector<double> values) {
  std::ranges::sort(values);
  const std::size_t middle = values.size() / 2;
  return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

int run(const std::string& floor_path, int repetitions) {
  HarnessOptions options;
  options.add_services = [](ShellBuilder& builder) {
    builder.add_service(std::make_unique<InlineService>("bench", bench_command));
  };
  options.adjust_context = [](AppContext& context) {
    admit_from_main(context, {"plugin:bench|ping", "plugin:bench|echo"});
  };
  ShellHarness shell("shell://localhost/", std::move(options));
  wait_for_local_page(shell);

  const std::vector<Figure> figures = {
      {"scheme, sequential", json::json_pointer("/scheme/sequentialUs"), "us/call", false, 1.10},
      {"scheme, burst of 3000", json::json_pointer("/scheme/concurrentUs"), "us/call", false, 1.10},
      {"message, sequential", json::json_pointer("/message/sequentialUs"), "us/call", false, 1.10},
      {"message, burst of 3000", json::json_pointer("/message/concurrentUs"), "us/call", false, 1.10},
      {"16 MiB there and back", json::json_pointer("/transfer/mibPerSecond"), "MiB/s", true, 0.80},
  };
  std::vector<std::vector<double>> shell_values(figures.size());
  std::vector<std::vector<double>> floor_values(figures.size());
  // The floor again, carrying what the protocol makes every call carry: each
  // is compared with the figure of the same loop without it.
  struct ProtocolFloor {
    std::size_t figure;  // index into figures
    json::json_pointer pointer;
    std::vector<double> values;
  };
  std::vector<ProtocolFloor> protocol_floors = {
      {0, json::json_pointer("/schemeWithHeaders/sequentialUs"), {}},
      {1, json::json_pointer("/schemeWithHeaders/concurrentUs"), {}},
      {2, json::json_pointer("/messageWithProtocol/sequentialUs"), {}},
      {3, json::json_pointer("/messageWithProtocol/concurrentUs"), {}},
  };
  for (int repetition = 1; repetition <= repetitions; ++repetition) {
    // Which goes first alternates, so neither always runs on a machine the
    // other has just warmed up.
    json shell_run;
    json floor_run;
    if (repetition % 2 == 1) {
      shell_run = run_shell(shell);
      floor_run = run_floor(floor_path);
    } else {
      floor_run = run_floor(floor_path);
      shell_run = run_shell(shell);
    }
    std::printf("repetition %d: shell %s\n              floor %s\n", repetition, shell_run.dump().c_str(),
                floor_run.dump().c_str());
    for (std::size_t i = 0; i < figures.size(); ++i) {
      shell_values[i].push_back(shell_run.at(figures[i].pointer).get<double>());
      floor_values[i].push_back(floor_run.at(figures[i].pointer).get<double>());
    }
    for (auto& floor : protocol_floors) floor.values.push_back(floor_run.at(floor.pointer).get<double>());
  }

  std::printf("\nmedians of %d repetitions (ratio is shell/floor)\n", repetitions);
  std::printf("%-24s %-8s %10s %10s %7s  %s\n", "figure", "unit", "shell", "floor", "ratio", "target");
  for (std::size_t i = 0; i < figures.size(); ++i) {
    const Figure& figure = figures[i];
    const double shell_median = median(shell_values[i]);
    const double floor_median = median(floor_values[i]);
    const double ratio = shell_median / floor_median;
    const bool met = figure.higher_is_better ? ratio >= figure.target : ratio <= figure.target;
    std::printf("%-24s %-8s %10.1f %10.1f %7.3f  %s %.2f: %s\n", figure.name, figure.unit, shell_median,
                floor_median, ratio, figure.higher_is_better ? ">=" : "<=", figure.target, met ? "met" : "missed");
  }

  // What the engine alone spends on what every call of the protocol
  // carries: for the scheme, the bridge's request and response headers; for
  // message posting, a posted text of the bridge's form and a reply script of
  // its form. Not a target; it tells the engine's share of the ratios above
  // from the shell's.
  std::printf("\nthe floor carrying the protocol's headers and texts (not a target)\n");
  std::printf("%-24s %-8s %10s %10s %7s  %s\n", "figure", "unit", "protocol", "floor", "ratio", "shell/protocol");
  for (const auto& floor : protocol_floors) {
    const double protocol_median = median(floor.values);
    const double floor_median = median(floor_values[floor.figure]);
    std::printf("%-24s %-8s %10.1f %10.1f %7.3f  %.3f\n", figures[floor.figure].name, "us/call", protocol_median,
                floor_median, protocol_median / floor_median, median(shell_values[floor.figure]) / protocol_median);
  }
  return 0;
}

}  // namespace
}  // namespace nuvri::testing

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s <nuvri_floor_bridge> [repetitions]\n", argv[0]);
    return 2;
  }
  const int repetitions = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
  try {
    return nuvri::testing::run(argv[1], repetitions);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "nuvri_bridge_bench: %s\n", error.what());
    return 1;
  }
}
