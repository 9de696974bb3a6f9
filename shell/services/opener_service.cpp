#include "shell/services/opener_service.h"

#include <utility>

#include "platform/launcher.h"
#include "platform/paths.h"
#include "shell/runtime/reply_on_task_pool.h"
#include "shell/runtime/shell_state.h"
#include "shell/services/service_args.h"
#include "shell/services/service_commands.h"
#include "web/opener/opener_link_click.h"
#include "web/opener/opener_scope.h"
#include "web/opener/opener_targets.h"

namespace nuvri {
namespace {

// The path variables are the path service's: the platform's own home and
// temporary directories.
std::optional<std::string> home_directory() { return platform::system_directory(platform::SystemDirectory::home); }

std::optional<std::string> temp_directory() { return platform::system_directory(platform::SystemDirectory::temp); }

std::expected<void, std::string> open_target(const platform::LaunchTarget& target,
                                              const std::optional<std::string>& program) {
  if (!program) return platform::open_with_default_application(target);
  auto launch = platform::open_with_program(*program, target);
  if (!launch) return std::unexpected(std::move(launch.error()));
  if (launch->wait_status != 0) {
    return std::unexpected(launcher_failed_message(launch->command_line, launch->wait_status));
  }
  return {};
}

BridgeReply reply_of(const std::expected<void, std::string>& outcome) {
  return outcome ? BridgeReply::ok(nullptr) : BridgeReply::error(outcome.error());
}

using Authorize = std::expected<std::optional<std::string>, std::string> (*)(const OpenerScope&, std::string_view,
                                                                              const std::optional<std::string>&);

class OpenerService final : public Service {
 public:
  explicit OpenerService(bool intercept_link_clicks) : intercept_link_clicks_(intercept_link_clicks) {}

  std::string_view name() const override { return "opener"; }

  std::optional<std::string> page_script() const override {
    if (!intercept_link_clicks_) return std::nullopt;
    return std::string(opener_link_click_script());
  }

  // The opener has no settings of its own (it gets JSON null): what it may
  // open comes from the access tables, read anew by every command.

  bool handle(const ServiceCall& call, Reply& reply) override {
    const Command* command = find_command(kCommands, call.command);
    if (!command) return false;
    (this->**command)(call, reply);
    return true;
  }

 private:
  using Command = void (OpenerService::*)(const ServiceCall&, Reply&) const;

  void open_url(const ServiceCall& call, Reply& reply) const {
    open(call, reply, "url", platform::LaunchTargetKind::url, authorize_open_url);
  }
  void open_path(const ServiceCall& call, Reply& reply) const {
    open(call, reply, "path", platform::LaunchTargetKind::path, authorize_open_path);
  }

  void open(const ServiceCall& call, Reply& reply, std::string_view key, platform::LaunchTargetKind kind,
            Authorize authorize) const {
    auto target = arg<std::string>(call, key);
    auto with = optional_arg<std::string>(call, "with");
    if (!target || !with) {
      reply(BridgeReply::error(!target ? target.error() : with.error()));
      return;
    }
    AccessAuthority& authority = call.shell.authority();
    reply_on_task_pool(call.shell.tasks(), reply,
                       [&authority, rules = call.rules, kind, authorize, target = std::move(*target),
                        with = std::move(*with), resolve = resolver_]() -> BridgeReply {
                         auto scope = read_opener_scope(authority, rules, resolve);
                         if (!scope) return BridgeReply::error(scope.error());
                         auto program = authorize(*scope, target, with);
                         if (!program) return BridgeReply::error(program.error());
                         return reply_of(open_target({.kind = kind, .text = target}, *program));
                       });
  }

  void reveal(const ServiceCall& call, Reply& reply) const {
    auto paths = arg<std::vector<std::string>>(call, "paths");
    if (!paths) {
      reply(BridgeReply::error(paths.error()));
      return;
    }
    reply_on_task_pool(call.shell.tasks(), reply, [paths = std::move(*paths)]() -> BridgeReply {
      // Every path is checked before anything is shown.
      auto canonical = canonicalize_paths(paths);
      if (!canonical) return BridgeReply::error(canonical.error());
      return reply_of(platform::reveal_in_file_manager(*canonical));
    });
  }

  static constexpr NamedCommand<Command> kCommands[] = {
      {"open_url", &OpenerService::open_url},
      {"open_path", &OpenerService::open_path},
      {"reveal_item_in_dir", &OpenerService::reveal},
  };

  bool intercept_link_clicks_;
  PathVariableResolver resolver_ = make_path_variable_resolver(home_directory, temp_directory);
};

}  // namespace

std::unique_ptr<Service> make_opener_service(bool intercept_link_clicks) {
  return std::make_unique<OpenerService>(intercept_link_clicks);
}

}  // namespace nuvri
