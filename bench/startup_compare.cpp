// Whole-process start-up: time from exec to the start page's load event, for
// the shell and for the engine's floor (a bare WebKitGTK program loading the
// same loopback page), measured alternately in one run; and each UI
// process's peak resident memory when the page has loaded.
//   nuvri_startup_compare <shell> <floor> <port> [rounds]
#include <httplib.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// The page reports its load event back to the server.
constexpr const char* kPage =
    "<!doctype html><html><head><title>Sign in</title></head>"
    "<body onload=\"fetch('/loaded', {method: 'POST'})\"><p>sign in</p></body></html>";

struct Signal {
  std::mutex mutex;
  std::condition_variable changed;
  bool loaded = false;
};

long peak_rss_kib(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  }
  return -1;
}

struct Sample {
  double milliseconds;
  long rss_kib;
};

Sample measure(const std::vector<std::string>& command, Signal& signal) {
  {
    std::scoped_lock lock(signal.mutex);
    signal.loaded = false;
  }
  std::vector<char*> argv;
  std::vector<std::string> args = command;
  for (auto& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  const auto start = Clock::now();
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
    std::perror("posix_spawn");
    std::exit(1);
  }
  std::unique_lock lock(signal.mutex);
  const bool loaded = signal.changed.wait_for(lock, std::chrono::seconds(60), [&] { return signal.loaded; });
  const auto elapsed = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  lock.unlock();
  // Let the process settle so its peak reflects a shown page.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  const long rss = peak_rss_kib(pid);
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
  if (!loaded) {
    std::fprintf(stderr, "%s: the page did not load\n", argv[0]);
    std::exit(1);
  }
  return {elapsed, rss};
}

double median(std::vector<double> values) {
  std::ranges::sort(values);
  return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: %s <shell> <floor> <port> [rounds]\n", argv[0]);
    return 2;
  }
  const std::string shell = argv[1];
  const std::string floor = argv[2];
  const int port = std::atoi(argv[3]);
  const int rounds = argc > 4 ? std::atoi(argv[4]) : 15;
  const std::string url = "http://127.0.0.1:" + std::to_string(port) + "/login";

  Signal signal;
  httplib::Server server;
  server.Get("/login", [](const httplib::Request&, httplib::Response& response) {
    response.set_content(kPage, "text/html; charset=utf-8");
  });
  server.Post("/loaded", [&signal](const httplib::Request&, httplib::Response& response) {
    response.set_content("", "text/plain");
    std::scoped_lock lock(signal.mutex);
    signal.loaded = true;
    signal.changed.notify_all();
  });
  if (!server.bind_to_port("127.0.0.1", port)) {
    std::fprintf(stderr, "cannot listen on %d\n", port);
    return 1;
  }
  std::thread serving([&server] { server.listen_after_bind(); });
  while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));

  // One unmeasured run each warms the page cache for both binaries.
  measure({shell}, signal);
  measure({floor, url}, signal);

  std::vector<double> shell_ms, floor_ms, shell_rss, floor_rss;
  for (int round = 0; round < rounds; ++round) {
    const Sample a = measure({shell}, signal);
    const Sample b = measure({floor, url}, signal);
    shell_ms.push_back(a.milliseconds);
    floor_ms.push_back(b.milliseconds);
    shell_rss.push_back(static_cast<double>(a.rss_kib));
    floor_rss.push_back(static_cast<double>(b.rss_kib));
  }
  server.stop();
  serving.join();

  const double s = median(shell_ms), f = median(floor_ms);
  const double sr = median(shell_rss), fr = median(floor_rss);
  std::printf("rounds: %d (alternating)\n", rounds);
  std::printf("start-up to page load, median: shell %.1f ms, floor %.1f ms, ratio %.3f\n", s, f, s / f);
  std::printf("UI process peak RSS, median: shell %.1f MiB, floor %.1f MiB, difference %+.1f MiB\n", sr / 1024,
              fr / 1024, (sr - fr) / 1024);
  return 0;
}
