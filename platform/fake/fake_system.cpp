// The fake backend's free functions, and the record behind them.
#include "platform/fake/fake_system.h"

#include "platform/common/launch_arguments.h"
#include "platform/fake/fake_desktop.h"

namespace nuvri::platform {
namespace fake {

// Puts the record back to a blank state, so that one test's traces do not reach the next. Only the
// launch and reveal lists are guarded by mutex_; the other members are written without it, so no
// other thread may be using them meanwhile.
void FakeSystem::reset() {
  platform_name = "linux";
  application_name.clear();
  desktop_entry.reset();
  activated = false;
  application_menu.reset();
  application_menu_handler = nullptr;
  // With no decoder set, decode_image fails with its unsupported format error.
  decode = nullptr;
  std::scoped_lock lock(mutex_);
  launches_.clear();
  reveals_.clear();
}

// No directory is known, whichever one is asked for.
std::optional<std::string> FakeSystem::directory(SystemDirectory) const { return std::nullopt; }

// Nothing is started: the launch is only appended, and the result is always success.
std::expected<void, std::string> FakeSystem::record_launch(Launch launch) {
  std::scoped_lock lock(mutex_);
  launches_.push_back(std::move(launch));
  return {};
}

std::expected<void, std::string> FakeSystem::record_reveal(std::span<const std::string> paths) {
  std::scoped_lock lock(mutex_);
  // One entry per call, holding copies of its paths: revealing two files at once adds a single
  // entry of two strings.
  reveals_.emplace_back(paths.begin(), paths.end());
  return {};
}

std::vector<Launch> FakeSystem::launches() const {
  // The copy is made under the lock, so the caller can go through it while other threads record
  // more.
  std::scoped_lock lock(mutex_);
  return launches_;
}

std::vector<std::vector<std::string>> FakeSystem::reveals() const {
  std::scoped_lock lock(mutex_);
  return reveals_;
}

FakeSystem& fake_system() {
  // Made on the first call and shared by all the free functions below, so what one sets another
  // sees until reset().
  static FakeSystem system;
  return system;
}

}  // namespace fake

std::string_view platform_name() { return fake::fake_system().platform_name; }

std::expected<std::unique_ptr<Desktop>, std::string> create_desktop() {
  return std::make_unique<fake::FakeDesktop>();
}

void set_application_menu(MenuDescription menu, MenuActivationHandler on_activate) {
  fake::fake_system().application_menu = std::move(menu);
  fake::fake_system().application_menu_handler = std::move(on_activate);
}

void clear_application_menu() {
  fake::fake_system().application_menu.reset();
  // The handler goes with the menu, releasing whatever it captured.
  fake::fake_system().application_menu_handler = nullptr;
}

std::string application_name() { return fake::fake_system().application_name; }

void set_application_name(std::string_view name) {
  // As on a desktop that takes the name once per process.
  if (fake::fake_system().application_name.empty()) fake::fake_system().application_name = name;
}

void set_desktop_entry(const DesktopEntryNames& names) {
  // Here too the first call wins, but even empty names count as set.
  if (!fake::fake_system().desktop_entry) fake::fake_system().desktop_entry = names;
}

void activate_application() { fake::fake_system().activated = true; }

std::expected<DecodedImage, std::string> decode_image(std::span<const std::uint8_t> bytes) {
  const auto& decode = fake::fake_system().decode;
  if (!decode) return std::unexpected(std::string("unsupported image format: only PNG and ICO images can be decoded"));
  return decode(bytes);
}

std::optional<std::string> system_directory(SystemDirectory directory) {
  return fake::fake_system().directory(directory);
}

std::expected<void, std::string> open_with_default_application(const LaunchTarget& target) {
  // An empty program marks a launch with the default application, which tells it apart from the
  // ones open_with_program records.
  return fake::fake_system().record_launch({.program = {}, .target = target});
}

std::expected<WaitedLaunch, std::string> open_with_program(std::string_view program, const LaunchTarget& target) {
  if (auto recorded = fake::fake_system().record_launch({.program = std::string(program), .target = target});
      !recorded) {
    return std::unexpected(std::move(recorded.error()));
  }
  // Reports a program that has already ended with status 0, along with the command line that
  // launch_command_line builds for the same program and target.
  return WaitedLaunch{.command_line = launch_command_line(std::string(program), target), .wait_status = 0};
}

std::expected<void, std::string> reveal_in_file_manager(std::span<const std::string> canonical_paths) {
  return fake::fake_system().record_reveal(canonical_paths);
}

}  // namespace nuvri::platform
