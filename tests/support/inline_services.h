#pragma once
// What shell tests on either desktop share: a service whose commands a test
// writes inline, and access rules that let local pages reach it.
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "access/access_authority.h"
#include "access/command_rule.h"
#include "access/glob.h"
#include "shell/bridge/service.h"
#include "shell/runtime/app_context.h"

namespace nuvri::testing {

class InlineService final : public Service {
 public:
  using Handler = std::function<bool(const ServiceCall&, Reply&)>;
  InlineService(std::string name, Handler handler) : name_(std::move(name)), handler_(std::move(handler)) {}
  std::string_view name() const override { return name_; }
  bool handle(const ServiceCall& call, Reply& reply) override { return handler_(call, reply); }

 private:
  std::string name_;
  Handler handler_;
};

// The context's authority with the same tables plus one rule per command,
// admitting local pages in the windows whose labels match `window_pattern`.
inline void admit_from_windows(AppContext& context, const std::vector<std::string>& commands,
                               std::string_view window_pattern) {
  const AccessAuthority& base = *context.authority;
  RuleTable allowed = base.allowed();
  auto windows = GlobPattern::compile(window_pattern);
  if (!windows) throw std::runtime_error(windows.error());
  for (const std::string& command : commands) {
    allowed[command].push_back(CommandRule{LocalPages{}, {*windows}, {}, std::nullopt});
  }
  auto made = create_authority(base.catalogue(), std::move(allowed), base.denied(), base.command_scopes(),
                               base.global_scopes(), base.checks_app_commands());
  if (!made) throw std::runtime_error(made.error());
  context.authority = std::move(*made);
}

// As the built-in rules do: local pages in the window "main".
inline void admit_from_main(AppContext& context, const std::vector<std::string>& commands) {
  admit_from_windows(context, commands, "main");
}

}  // namespace nuvri::testing
