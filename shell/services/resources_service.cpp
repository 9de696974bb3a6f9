#include "shell/services/resources_service.h"

#include "shell/runtime/shell_state.h"
#include "web/bridge/command_args.h"

namespace nuvri {
namespace {

class ResourcesService final : public Service {
 public:
  std::string_view name() const override { return "resources"; }

  bool handle(const ServiceCall& call, Reply& reply) override {
    if (call.command != "close") return false;
    auto rid = read_arg<ResourceId>(call.command, "rid", call.call.body);
    if (!rid) {
      reply(BridgeReply::error(rid.error()));
      return true;
    }
    // A page may close what its own window holds and what the application
    // holds, never another window's resources.
    const bool closed =
        call.shell.window_resources(call.webview_label).close(*rid) || call.shell.resources().close(*rid);
    reply(closed ? BridgeReply::ok(nullptr) : BridgeReply::error("resource id " + std::to_string(*rid) + " not found"));
    return true;
  }
};

}  // namespace

std::unique_ptr<Service> make_resources_service() { return std::make_unique<ResourcesService>(); }

}  // namespace nuvri
