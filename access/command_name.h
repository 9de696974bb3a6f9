#pragma once
// Splitting a command name as pages send it: "plugin:<service>|<command>"
// for a service command, a bare name for an application command.
#include <optional>
#include <string_view>

namespace nuvri {

// The bridge's channel-data fetch, which every page may call.
inline constexpr std::string_view kChannelFetchCommand = "plugin:__SHELL_CHANNEL__|fetch";

struct ServiceCommandName {
  // Text after "plugin:" up to the first "|", all of it if there is none.
  std::string_view service;
  // Text after that "|" up to the next "|" or the end; empty without a "|".
  std::string_view command;
};

// Nothing for an application command. The views point into `name`.
constexpr std::optional<ServiceCommandName> split_service_command(std::string_view name) {
  constexpr std::string_view prefix = "plugin:";
  if (!name.starts_with(prefix)) return std::nullopt;
  const std::string_view rest = name.substr(prefix.size());
  const auto bar = rest.find('|');
  if (bar == std::string_view::npos) return ServiceCommandName{rest, {}};
  const std::string_view after = rest.substr(bar + 1);
  return ServiceCommandName{rest.substr(0, bar), after.substr(0, after.find('|'))};
}

}  // namespace nuvri
