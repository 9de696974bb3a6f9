#include "shell/services/app_service.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <vector>

#include "settings/semver.h"
#include "shell/events/page_channel.h"
#include "shell/runtime/shell_state.h"
#include "web/bridge/command_args.h"

// Set by the build (shell/services.cmake).
#ifndef NUVRI_SHELL_VERSION
#error "NUVRI_SHELL_VERSION is not defined"
#endif

namespace nuvri {
namespace {

template <typename T>
std::expected<T, std::string> arg(const ServiceCall& call, std::string_view key) {
  return read_arg<T>(call.command, key, call.call.body);
}

// How the program was packaged: null for a plain build, else the package
// kind the executable was made for ("deb", "rpm", "appimage", "app", "dmg").
nlohmann::json bundle_type(std::string_view type) {
  if (type.empty()) return nullptr;
  return std::string(type);
}

class AppService final : public Service {
 public:
  std::string_view name() const override { return "app"; }

  bool handle(const ServiceCall& call, Reply& reply) override {
    const AppContext& context = call.shell.context();
    if (call.command == "name") {
      reply(BridgeReply::ok(context.package.name));
    } else if (call.command == "version") {
      reply(BridgeReply::ok(to_string(context.package.version)));
    } else if (call.command == "identifier") {
      reply(BridgeReply::ok(context.settings.identifier));
    } else if (call.command == "shell_version") {
      reply(BridgeReply::ok(std::string_view(NUVRI_SHELL_VERSION)));
    } else if (call.command == "bundle_type") {
      reply(BridgeReply::ok(bundle_type(context.bundle_type)));
    } else if (call.command == "supports_multiple_windows") {
      reply(BridgeReply::ok(true));
    } else if (call.command == "register_listener") {
      reply(register_listener(call));
    } else if (call.command == "remove_listener") {
      reply(remove_listener(call));
    } else {
      return false;
    }
    return true;
  }

 private:
  // Application events ("back-button" on systems that have one) go to the
  // channels pages register here. This desktop shell raises none of them, so
  // the channels only wait.
  BridgeReply register_listener(const ServiceCall& call) {
    auto event = arg<std::string>(call, "event");
    if (!event) return BridgeReply::error(event.error());
    auto handler = arg<ChannelId>(call, "handler");
    if (!handler) return BridgeReply::error(handler.error());
    std::scoped_lock lock(mutex_);
    listeners_[*event].emplace_back(call.shell, call.webview_label, *handler, call.call.document);
    return BridgeReply::ok(nullptr);
  }

  BridgeReply remove_listener(const ServiceCall& call) {
    auto event = arg<std::string>(call, "event");
    if (!event) return BridgeReply::error(event.error());
    auto channel_id = arg<std::uint32_t>(call, "channelId");
    if (!channel_id) return BridgeReply::error(channel_id.error());
    std::scoped_lock lock(mutex_);
    const auto found = listeners_.find(*event);
    const auto is_it = [&](const Channel& channel) {
      return channel.id().callback == *channel_id && channel.webview_label() == call.webview_label;
    };
    if (found == listeners_.end() || std::none_of(found->second.begin(), found->second.end(), is_it)) {
      return BridgeReply::error("no listener with channel id " + std::to_string(*channel_id) + " for the event " +
                                *event);
    }
    std::erase_if(found->second, is_it);
    return BridgeReply::ok(nullptr);
  }

  std::mutex mutex_;
  std::map<std::string, std::vector<Channel>, std::less<>> listeners_;
};

}  // namespace

std::unique_ptr<Service> make_app_service() { return std::make_unique<AppService>(); }

}  // namespace nuvri
