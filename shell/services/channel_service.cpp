#include "shell/services/channel_service.h"

#include "shell/runtime/shell_state.h"
#include "shell/services/service_commands.h"

namespace nuvri {
namespace {

void fetch(const ServiceCall& call, Reply& reply) {
  reply(fetch_channel_data(call.shell.channel_data(), call.webview_label, call.bridge_call.headers));
}

constexpr NamedCommand<CommandHandler> kCommands[] = {
    {"fetch", fetch},
};

class ChannelService final : public Service {
 public:
  std::string_view name() const override { return "__SHELL_CHANNEL__"; }
  bool handle(const ServiceCall& call, Reply& reply) override { return run_command(kCommands, call, reply); }
};

}  // namespace

std::unique_ptr<Service> make_channel_service() { return std::make_unique<ChannelService>(); }

}  // namespace nuvri
