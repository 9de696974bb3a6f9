#include "shell/services/resources_service.h"

#include "shell/runtime/shell_state.h"
#include "shell/services/service_args.h"
#include "shell/services/service_commands.h"

namespace nuvri {
namespace {

CommandResult close_resource(const ServiceCall& call) {
  auto rid = arg<ResourceId>(call, "rid");
  if (!rid) return std::unexpected(std::move(rid.error()));
  // A page may close what its own window holds and what the application
  // holds, never another window's resources.
  const bool closed =
      call.shell.window_resources(call.webview_label).close(*rid) || call.shell.resources().close(*rid);
  if (!closed) return std::unexpected("resource id " + std::to_string(*rid) + " not found");
  return nullptr;
}

constexpr NamedCommand<CommandHandler> kCommands[] = {
    {"close", answer_now<close_resource>},
};

class ResourcesService final : public Service {
 public:
  std::string_view name() const override { return "resources"; }
  bool handle(const ServiceCall& call, Reply& reply) override { return run_command(kCommands, call, reply); }
};

}  // namespace

std::unique_ptr<Service> make_resources_service() { return std::make_unique<ResourcesService>(); }

}  // namespace nuvri
