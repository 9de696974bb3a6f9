#include "shell/services/app_service.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <vector>

#include "settings/semver.h"
#include "shell/events/page_channel.h"
#include "shell/runtime/shell_state.h"
#include "shell/services/service_args.h"
#include "shell/services/service_commands.h"

// Set by the build (shell/services.cmake).
#ifndef NUVRI_SHELL_VERSION
#error "NUVRI_SHELL_VERSION is not defined"
#endif

namespace nuvri {
namespace {

// How the program was packaged: null for a plain build, else the package
// kind the executable was made for ("deb", "rpm", "appimage", "app", "dmg").
nlohmann::json bundle_type(std::string_view type) {
  // JSON null rather than an empty string, so a page can tell a plain build from a packaged one.
  if (type.empty()) return nullptr;
  return std::string(type);
}

class AppService final : public Service {
 public:
  std::string_view name() const override { return "app"; }

  bool handle(const ServiceCall& call, Reply& reply) override {
    const Command* command = find_command(kCommands, call.command);
    // False means the command is unknown, and the reply is left unused.
    if (!command) return false;
    reply((this->**command)(call));
    return true;
  }

 private:
  using Command = BridgeReply (AppService::*)(const ServiceCall&);

  BridgeReply app_name(const ServiceCall& call) { return BridgeReply::ok(call.shell.context().package.name); }
  BridgeReply version(const ServiceCall& call) {
    return BridgeReply::ok(to_string(call.shell.context().package.version));
  }
  BridgeReply identifier(const ServiceCall& call) {
    return BridgeReply::ok(call.shell.context().settings.identifier);
  }
  BridgeReply shell_version(const ServiceCall&) { return BridgeReply::ok(std::string_view(NUVRI_SHELL_VERSION)); }
  BridgeReply bundle_type_of(const ServiceCall& call) {
    return BridgeReply::ok(bundle_type(call.shell.context().bundle_type));
  }
  BridgeReply supports_multiple_windows(const ServiceCall&) { return BridgeReply::ok(true); }

  // Application events ("back-button" on systems that have one) go to the
  // channels pages register here. This desktop shell raises none of them, so
  // the channels only wait.
  BridgeReply register_listener(const ServiceCall& call) {
    auto event = arg<std::string>(call, "event");
    if (!event) return BridgeReply::error(event.error());
    auto handler = arg<ChannelId>(call, "handler");
    if (!handler) return BridgeReply::error(handler.error());
    std::scoped_lock lock(mutex_);
    listeners_[*event].emplace_back(call.shell, call.webview_label, *handler, call.bridge_call.document);
    return BridgeReply::ok(nullptr);
  }

  BridgeReply remove_listener(const ServiceCall& call) {
    auto event = arg<std::string>(call, "event");
    if (!event) return BridgeReply::error(event.error());
    auto channel_id = arg<std::uint32_t>(call, "channelId");
    if (!channel_id) return BridgeReply::error(channel_id.error());
    std::scoped_lock lock(mutex_);
    const auto found = listeners_.find(*event);
    // The web view label must match as well as the callback id, so a page cannot remove a channel
    // registered from another web view.
    const auto is_it = [&](const Channel& channel) {
      return channel.id().callback == *channel_id && channel.webview_label() == call.webview_label;
    };
    if (found == listeners_.end() || std::none_of(found->second.begin(), found->second.end(), is_it)) {
      return BridgeReply::error("no listener with channel id " + std::to_string(*channel_id) + " for the event " +
                                *event);
    }
    // Removes every match: if channel 7 was registered twice for an event, one call erases both
    // and a second call gets the error above. The event's list stays in the map even when empty.
    std::erase_if(found->second, is_it);
    return BridgeReply::ok(nullptr);
  }

  static constexpr NamedCommand<Command> kCommands[] = {
      {"name", &AppService::app_name},
      {"version", &AppService::version},
      {"identifier", &AppService::identifier},
      {"shell_version", &AppService::shell_version},
      {"bundle_type", &AppService::bundle_type_of},
      {"supports_multiple_windows", &AppService::supports_multiple_windows},
      {"register_listener", &AppService::register_listener},
      {"remove_listener", &AppService::remove_listener},
  };

  // Guards listeners_, which both listener commands change.
  std::mutex mutex_;
  std::map<std::string, std::vector<Channel>, std::less<>> listeners_;
};

}  // namespace

std::unique_ptr<Service> make_app_service() { return std::make_unique<AppService>(); }

}  // namespace nuvri
