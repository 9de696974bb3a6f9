#pragma once
// A named set of commands pages reach as "plugin:<name>|<command>".
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "access/command_rule.h"
#include "web/bridge/bridge_call.h"

namespace nuvri {

class ShellState;

// One call handed to a service, after the access check let it through.
struct ServiceCall {
  std::string_view command;  // the part after "plugin:<service>|"
  const BridgeCall& bridge_call;
  // The rules that admitted the call; services with scopes read them.
  const std::vector<CommandRule>& rules;
  std::string_view webview_label;
  ShellState& shell;
};

class Service {
 public:
  virtual ~Service() = default;
  virtual std::string_view name() const = 0;
  // Injected into every page, wrapped in its own function scope.
  virtual std::optional<std::string> page_script() const { return std::nullopt; }
  // Runs once, during the build, with the service's entry of the settings
  // (JSON null when it has none).
  virtual std::expected<void, std::string> initialize(const nlohmann::json& settings, ShellState& shell) {
    (void)settings;
    (void)shell;
    return {};
  }
  // Runs one command and answers through reply, now or later from any
  // thread. Returns false, without replying, for a command it does not know.
  virtual bool handle(const ServiceCall& call, Reply& reply) = 0;
};

}  // namespace nuvri
