#pragma once
// The system services of the fake backend (platform/menu.h,
// platform/launcher.h, platform/paths.h, platform/image_decoder.h): each
// records what it was asked and answers as a test set it up to.
#include <expected>
#include <functional>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/image_decoder.h"
#include "platform/launcher.h"
#include "platform/menu.h"
#include "platform/paths.h"

namespace nuvri::platform::fake {

struct Launch {
  // Empty for the desktop's default application.
  std::string program;
  LaunchTarget target;
};

// One per process. The menu and name parts are main-thread only, like the
// functions they stand behind; launches and directories may be touched from
// the task pool and sit behind the lock.
class FakeSystem {
 public:
  // Back to a fresh desktop: no menu, no name, no launches.
  void reset();

  std::string platform_name = "linux";
  std::string application_name;
  std::optional<DesktopEntryNames> desktop_entry;
  bool activated = false;
  std::optional<MenuDescription> application_menu;
  MenuActivationHandler application_menu_handler;

  // Decoding answers with this; without it every image is refused.
  std::function<std::expected<DecodedImage, std::string>(std::span<const std::uint8_t>)> decode;

  // The standard directories: none is known.
  std::optional<std::string> directory(SystemDirectory directory) const;

  std::expected<void, std::string> record_launch(Launch launch);
  std::expected<void, std::string> record_reveal(std::span<const std::string> paths);
  std::vector<Launch> launches() const;
  std::vector<std::vector<std::string>> reveals() const;

 private:
  mutable std::mutex mutex_;
  std::vector<Launch> launches_;
  std::vector<std::vector<std::string>> reveals_;
};

FakeSystem& fake_system();

}  // namespace nuvri::platform::fake
