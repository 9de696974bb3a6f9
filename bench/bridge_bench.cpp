// Bridge round trips between a local page and the shell, over the "ipc"
// scheme and over message posting, and 16 MiB of raw bytes there and back,
// each against the engine's floor (nuvri_floor_bridge) running the same page
// loops (bench/bridge_loops.h). Repetitions alternate the shell and the
// floor, so the drift of a busy machine falls on both; medians are reported.
// Each side warms up with the same unmeasured loop over its own scheme
// (bench::kWarmUpLoop) before its measured loops, from a freshly loaded page.
//
//   scripts/with-display build/bench/nuvri_bridge_bench build/bench/nuvri_floor_bridge [repetitions]
//
// With NUVRI_BENCH_SKIP_TRANSFER set the shell leaves the transfer out (its
// figure then reads 1 MiB/s): for profiling the round trips under callgrind,
// where 16 MiB there and back takes minutes.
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
  if (const auto* bytes = std::get_if<RawBytes>(&call.bridge_call.body)) {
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

// A bare fetch of the scheme carrying the real key and the protocol's
// headers: the shell's endpoint without the page's invoke, callback table
// and transport.
std::string direct_fetch(ShellHarness& shell) {
  return bench::protocol_fetch("ipc://localhost/plugin%3Abench%7Cping", js_string(shell.shell().invoke_key()));
}

// One run of every loop in the shell, in the floor's order: after the
// warm-up, a loop of each transport runs before the one judged against the
// floor carrying the protocol, as the floor's bare loops run before its
// protocol ones, and the transfer between the two transports. Later loops of
// a page run measurably faster, so the same place for both sides keeps that
// out of the ratios. The message-posting loops go last: they leave the page
// on that transport until it is loaded again.
json run_shell(ShellHarness& shell) {
  // The floor runs the same warm-up over its own scheme before its loops.
  checked(shell.eval(direct_fetch(shell) + std::string(bench::kWarmUpLoop), 300s), "the warm-up");
  json figures;
  // The same round trips as a direct fetch: against the invoke figures
  // below it splits the shell's share into its page side and its native side.
  figures["schemeDirect"] =
      checked(shell.eval(script(direct_fetch(shell), bench::kRoundTripLoops), 300s), "the direct scheme round trips");

  figures["scheme"] = checked(shell.eval(script(R"js(
    const { invoke } = window.__SHELL__.core;
    const roundTrip = () => invoke("plugin:bench|ping");
  )js", bench::kRoundTripLoops), 300s), "the scheme round trips");

  if (std::getenv("NUVRI_BENCH_SKIP_TRANSFER")) {
    figures["transfer"] = {{"mibPerSecond", 1}};
  } else {
    figures["transfer"] = checked(shell.eval(script(R"js(
    const { invoke } = window.__SHELL__.core;
    const transfer = (bytes) => invoke("plugin:bench|echo", bytes);
  )js", bench::kTransferLoop), 300s), "the transfer");
  }

  // The same calls as texts posted straight to window.ipc, with the reply's
  // callbacks registered in the page's table: the shell's message endpoint
  // and the web-process extension without invoke and the transport. Against
  // the floor carrying the protocol it is the native side's share.
  figures["messageDirect"] = checked(shell.eval(script(R"js(
    const keyJson = JSON.stringify()js" + js_string(shell.shell().invoke_key()) + R"js();
    const internals = window.__SHELL_INTERNALS__;
    const roundTrip = () =>
      new Promise((resolve, reject) => {
        const callback = internals.transformCallback((value) => {
          internals.unregisterCallback(error);
          resolve(value);
        }, true);
        const error = internals.transformCallback((reason) => {
          internals.unregisterCallback(callback);
          reject(reason);
        }, true);
        window.ipc.postMessage('{"__SHELL_INVOKE_KEY__":' + keyJson + ',"cmd":"plugin:bench|ping","callback":' +
          callback + ',"error":' + error + ',"options":{"customProtocolIpcBlocked":true},"payload":{}}');
      });
  )js", bench::kRoundTripLoops), 300s), "the direct message-posting round trips");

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

// One figure of a run: where the shell's value is, where the floor it is
// judged against is (the floor carrying the protocol for the round trips,
// the bare floor for the transfer, which carries nothing more), and where the
// bare floor is, for the ratio printed beside it.
struct Figure {
  const char* name;
  json::json_pointer shell;
  json::json_pointer target_floor;
  json::json_pointer bare_floor;
  const char* unit;
  bool higher_is_better;
  double target;  // the ratio shell / target floor to stay within
};

double median(std::vector<double> values) {
  std::ranges::sort(values);
  const std::size_t middle = values.size() / 2;
  return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

struct Series {
  std::vector<double> shell;
  std::vector<double> target_floor;
  std::vector<double> bare_floor;
  std::vector<double> ratios;  // shell / target floor, per repetition
};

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

  using pointer = json::json_pointer;
  const std::vector<Figure> figures = {
      {"scheme, sequential", pointer("/scheme/sequentialUs"), pointer("/schemeWithHeaders/sequentialUs"),
       pointer("/scheme/sequentialUs"), "us/call", false, 1.10},
      {"scheme, burst of 3000", pointer("/scheme/concurrentUs"), pointer("/schemeWithHeaders/concurrentUs"),
       pointer("/scheme/concurrentUs"), "us/call", false, 1.10},
      {"message, sequential", pointer("/message/sequentialUs"), pointer("/messageWithProtocol/sequentialUs"),
       pointer("/message/sequentialUs"), "us/call", false, 1.10},
      {"message, burst of 3000", pointer("/message/concurrentUs"), pointer("/messageWithProtocol/concurrentUs"),
       pointer("/message/concurrentUs"), "us/call", false, 1.10},
      {"16 MiB there and back", pointer("/transfer/mibPerSecond"), pointer("/transfer/mibPerSecond"),
       pointer("/transfer/mibPerSecond"), "MiB/s", true, 0.90},
  };
  // Not targets: the shell's endpoints reached by a bare fetch and by a text
  // posted straight to window.ipc, against the floor carrying the protocol
  // (the native side's share) and against invoke over the same transport
  // (the page side's share). They stand in the order of the first four
  // figures, whose invoke figure is printed beside each.
  const std::vector<Figure> diagnostics = {
      {"direct fetch, sequential", pointer("/schemeDirect/sequentialUs"), pointer("/schemeWithHeaders/sequentialUs"),
       pointer("/scheme/sequentialUs"), "us/call", false, 0},
      {"direct fetch, burst", pointer("/schemeDirect/concurrentUs"), pointer("/schemeWithHeaders/concurrentUs"),
       pointer("/scheme/concurrentUs"), "us/call", false, 0},
      {"direct post, sequential", pointer("/messageDirect/sequentialUs"), pointer("/messageWithProtocol/sequentialUs"),
       pointer("/message/sequentialUs"), "us/call", false, 0},
      {"direct post, burst", pointer("/messageDirect/concurrentUs"), pointer("/messageWithProtocol/concurrentUs"),
       pointer("/message/concurrentUs"), "us/call", false, 0},
  };
  std::vector<Series> series(figures.size());
  std::vector<Series> diagnostic_series(diagnostics.size());
  const auto record = [](const Figure& figure, Series& into, const json& shell_run, const json& floor_run) {
    into.shell.push_back(shell_run.at(figure.shell).get<double>());
    into.target_floor.push_back(floor_run.at(figure.target_floor).get<double>());
    into.bare_floor.push_back(floor_run.at(figure.bare_floor).get<double>());
    into.ratios.push_back(into.shell.back() / into.target_floor.back());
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
    for (std::size_t i = 0; i < figures.size(); ++i) record(figures[i], series[i], shell_run, floor_run);
    for (std::size_t i = 0; i < diagnostics.size(); ++i) {
      record(diagnostics[i], diagnostic_series[i], shell_run, floor_run);
    }
  }

  // The round trips are judged against the floor carrying what the protocol
  // makes every call carry (for the scheme, the bridge's request and
  // response headers; for message posting, a posted text of the bridge's
  // form and a reply script of its form): what the engine spends on that is
  // part of any bridge speaking this protocol. The bare floor's ratio stands
  // beside it. "spread" is the lowest and highest ratio of single repetitions.
  std::printf("\nmedians of %d repetitions (ratio is shell / floor carrying the protocol)\n", repetitions);
  std::printf("%-24s %-8s %9s %9s %7s %13s  %-14s %9s %7s\n", "figure", "unit", "shell", "protocol", "ratio",
              "spread", "target", "bare", "ratio");
  for (std::size_t i = 0; i < figures.size(); ++i) {
    const Figure& figure = figures[i];
    const Series& values = series[i];
    const double shell_median = median(values.shell);
    const double ratio = shell_median / median(values.target_floor);
    const bool met = figure.higher_is_better ? ratio >= figure.target : ratio <= figure.target;
    const auto [low, high] = std::ranges::minmax(values.ratios);
    std::printf("%-24s %-8s %9.1f %9.1f %7.3f %6.3f-%6.3f  %s %.2f %-6s %9.1f %7.3f\n", figure.name, figure.unit,
                shell_median, median(values.target_floor), ratio, low, high, figure.higher_is_better ? ">=" : "<=",
                figure.target, met ? "met" : "missed", median(values.bare_floor),
                shell_median / median(values.bare_floor));
  }

  std::printf("\nthe shell's endpoints by a bare fetch or post carrying the protocol (not a target)\n");
  std::printf("%-24s %-8s %9s %9s %7s %13s  %9s %7s\n", "figure", "unit", "direct", "protocol", "ratio", "spread",
              "invoke", "ratio");
  for (std::size_t i = 0; i < diagnostics.size(); ++i) {
    const Series& values = diagnostic_series[i];
    const double direct = median(values.shell);
    const auto [low, high] = std::ranges::minmax(values.ratios);
    // Beside the direct figure stands invoke's over the same transport.
    const double invoke = median(series[i].shell);
    std::printf("%-24s %-8s %9.1f %9.1f %7.3f %6.3f-%6.3f  %9.1f %7.3f\n", diagnostics[i].name, diagnostics[i].unit,
                direct, median(values.target_floor), direct / median(values.target_floor), low, high, invoke,
                invoke / direct);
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
