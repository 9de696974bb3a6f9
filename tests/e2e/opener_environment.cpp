/*
 * Builds a temporary directory of launcher scripts and a private session bus, then reads back what
 * was recorded there. gtest drives set-up and tear-down through an environment registered during
 * static initialisation. Launcher scripts report through files in the launches directory; the fake
 * file manager reports calls in a JSON-lines file and its state as words on standard error, and
 * takes orders as signals. Set-up changes PATH and the bus address for the whole process, so it
 * has to come before anything that reads them.
 */
#include "tests/e2e/opener_environment.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace nuvri::testing {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened reads as empty text, not as an error; file_manager_calls() relies
// on this when there is no log.
std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The temporary stream closes the file at the end of its statement, before the script is made
// executable; a file still open for writing may refuse to run.
void write_program(const fs::path& path, const std::string& text) {
  std::ofstream(path) << text;
  fs::permissions(path, fs::perms::owner_all);
}

// Records "$0"'s name, then every argument, NUL-separated, in a file of its
// own; the parent's pid goes next to it first, so a complete record has both.
std::string recorder_script(const fs::path& records) {
  return "#!/bin/sh\n"
         "record='" + records.string() + "'/launch-$$\n"
         "echo \"$PPID\" > \"$record.ppid\"\n"
         "printf '%s\\0' \"$(basename \"$0\")\" \"$@\" > \"$record.part\"\n"
         "mv \"$record.part\" \"$record\"\n";
}

std::string find_program(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::istringstream dirs(path ? path : "/usr/bin:/bin");
  for (std::string dir; std::getline(dirs, dir, ':');) {
    const fs::path candidate = fs::path(dir) / name;
    if (access(candidate.c_str(), X_OK) == 0) return candidate.string();
  }
  throw std::runtime_error(name + " is not installed");
}

// The condition is tested before the clock, so one that turns true during the last sleep still
// counts.
template <typename Done>
void wait_until(Done done, const std::string& what) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) throw std::runtime_error("timed out waiting for " + what);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

class GlobalEnvironment final : public ::testing::Environment {
 public:
  void SetUp() override { OpenerEnvironment::get().set_up(); }
  void TearDown() override { OpenerEnvironment::get().tear_down(); }
};

// gtest owns what it is given.
[[maybe_unused]] ::testing::Environment* const registered =
    ::testing::AddGlobalTestEnvironment(std::make_unique<GlobalEnvironment>().release());

}  // namespace

// Built on first use, so the registered environment and every fixture share one instance whatever
// the initialisation order.
OpenerEnvironment& OpenerEnvironment::get() {
  static OpenerEnvironment environment;
  return environment;
}

void OpenerEnvironment::set_up() {
  std::string root_template = (fs::temp_directory_path() / "nuvri-opener-XXXXXX").string();
  // mkdtemp replaces the X's in place, hence the mutable string.
  if (!mkdtemp(root_template.data())) throw std::runtime_error("mkdtemp failed");
  root_ = root_template;
  fs::create_directories(bin());
  fs::create_directories(root_ / "launches");

  const std::string recorder = recorder_script(root_ / "launches");
  write_program(bin() / "xdg-open", recorder);
  write_program(bin() / "record-open", recorder);
  // Exit code 3 becomes the raw wait status 3 * 256 = 768, which the launch tests expect in the
  // error text.
  write_program(bin() / "fail3", "#!/bin/sh\nexit 3\n");
  const char* path = std::getenv("PATH");
  setenv("PATH", (bin().string() + ":" + (path ? path : "/usr/bin:/bin")).c_str(), 1);

  // A bus of our own, with nothing to activate: only the fake answers.
  std::ofstream(root_ / "bus.conf")
      << "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
         " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
         "<busconfig>\n"
         "  <type>session</type>\n"
         "  <listen>unix:path=" << (root_ / "bus").string() << "</listen>\n"
         "  <auth>EXTERNAL</auth>\n"
         "  <policy context=\"default\">\n"
         "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
         "    <allow eavesdrop=\"true\"/>\n"
         "    <allow own=\"*\"/>\n"
         "  </policy>\n"
         "</busconfig>\n";
  session_ = std::make_unique<ChildProcess>(
      find_program("dbus-run-session"),
      std::vector<std::string>{"--config-file=" + (root_ / "bus.conf").string(), "--", NUVRI_FAKE_FILE_MANAGER,
                               (root_ / "file_manager.jsonl").string(), std::to_string(getpid())});
  // The address is known only from the fake's ready line: dbus-run-session sets it for its own
  // child, not for this process.
  wait_until([&] { return said("ready") == 1; }, "the fake file manager");
  // "ready <pid> <address>"
  std::istringstream ready(session_->standard_error().substr(session_->standard_error().find("ready")));
  std::string word;
  std::string address;
  ready >> word >> file_manager_ >> address;
  setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
}

void OpenerEnvironment::tear_down() {
  // The pid is still 0 if set-up failed early, and kill(0, ...) would signal this whole process
  // group.
  if (file_manager_ > 0) kill(file_manager_, SIGTERM);
  // dbus-run-session ends the bus once its program has ended.
  if (session_) session_->wait_for_exit(std::chrono::seconds(10));
  session_.reset();
  if (!root_.empty()) fs::remove_all(root_);
}

// Counts over all output since the start, so callers compare with an earlier count.
std::size_t OpenerEnvironment::said(std::string_view word) const {
  const std::string text = session_->standard_error();
  std::size_t count = 0;
  for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + word.size())) ++count;
  return count;
}

void OpenerEnvironment::stop_file_manager() {
  // Counted before the signal; a quick answer would otherwise be included already and the wait
  // would time out.
  const std::size_t released = said("released");
  kill(file_manager_, SIGUSR1);
  wait_until([&] { return said("released") > released; }, "the fake file manager to leave the bus");
}

void OpenerEnvironment::start_file_manager() {
  // Set-up has already seen one "ready", so the first restart waits for a second.
  const std::size_t ready = said("ready");
  kill(file_manager_, SIGUSR2);
  wait_until([&] { return said("ready") > ready; }, "the fake file manager to come back");
}

std::vector<RecordedLaunch> OpenerEnvironment::launches() const {
  std::vector<std::pair<fs::file_time_type, RecordedLaunch>> found;
  for (const auto& entry : fs::directory_iterator(root_ / "launches")) {
    const fs::path& path = entry.path();
    if (path.has_extension()) continue;  // .ppid, or a record still being written
    const std::string text = read_file(path);
    RecordedLaunch launch;
    std::size_t start = 0;
    bool first = true;
    // Each element ends in NUL, so empty arguments survive: "xdg-open", NUL, NUL is a program with
    // one empty argument.
    for (std::size_t end = text.find('\0'); end != std::string::npos; end = text.find('\0', start)) {
      std::string element = text.substr(start, end - start);
      if (first) {
        launch.program = std::move(element);
        first = false;
      } else {
        launch.args.push_back(std::move(element));
      }
      start = end + 1;
    }
    // The script writes the .ppid file before the record gets its final name, so it is there to
    // read; empty text would make stol throw.
    launch.parent = static_cast<pid_t>(std::stol(read_file(path.string() + ".ppid")));
    found.emplace_back(entry.last_write_time(), std::move(launch));
  }
  // Sorts on the time alone, which the rename keeps from the last write. Records with equal times
  // come in no particular order.
  std::ranges::sort(found, {}, &decltype(found)::value_type::first);
  std::vector<RecordedLaunch> result;
  for (auto& [time, launch] : found) result.push_back(std::move(launch));
  return result;
}

void OpenerEnvironment::clear_launches() const {
  for (const auto& entry : fs::directory_iterator(root_ / "launches")) fs::remove(entry.path());
}

// A timeout does not throw: the result may hold fewer runs than asked for, or more, so callers
// check its size.
std::vector<RecordedLaunch> OpenerEnvironment::wait_for_launches(std::size_t count,
                                                                 std::chrono::milliseconds timeout) const {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  auto found = launches();
  while (found.size() < count && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    found = launches();
  }
  return found;
}

std::vector<nlohmann::json> OpenerEnvironment::file_manager_calls() const {
  std::vector<nlohmann::json> calls;
  std::istringstream lines(read_file(root_ / "file_manager.jsonl"));
  for (std::string line; std::getline(lines, line);) calls.push_back(nlohmann::json::parse(line));
  return calls;
}

// Removing a file that does not exist is no error, so this may run before any call was logged.
void OpenerEnvironment::clear_file_manager_calls() const { fs::remove(root_ / "file_manager.jsonl"); }

}  // namespace nuvri::testing
