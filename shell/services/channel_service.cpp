#include "shell/services/channel_service.h"

#include "shell/runtime/shell_state.h"

namespace nuvri {
namespace {

class ChannelService final : public Service {
 public:
  std::string_view name() const override { return "__SHELL_CHANNEL__"; }
  bool handle(const ServiceCall& call, Reply& reply) override {
    if (call.command != "fetch") return false;
    reply(fetch_channel_data(call.shell.channel_data(), call.webview_label, call.call.headers));
    return true;
  }
};

}  // namespace

std::unique_ptr<Service> make_channel_service() { return std::make_unique<ChannelService>(); }

}  // namespace nuvri
