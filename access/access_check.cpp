/*
 * Decides whether a page's command may run by classifying the caller's URL, querying the authority
 * and judging whether an empty answer means refusal.
 */
#include "access/access_check.h"

#include "access/command_name.h"

namespace nuvri {

std::string not_allowed_message(std::string_view command) {
  return "Command " + std::string(command) + " not allowed by ACL";
}

std::expected<std::vector<CommandRule>, std::string> check_access(
    const AccessAuthority& authority, std::string_view command, const Url& caller_url, const LocalityBase& base,
    std::string_view webview_label, const std::function<std::string()>& read_window_label) {
  const CallerOrigin origin = caller_origin(caller_url, base);
  std::vector<CommandRule> rules;
  bool checks_app_commands = false;
  {
    const auto locked = authority.lock();
    const std::string window_label = read_window_label();
    rules = locked.find_rules(command, window_label, webview_label, origin);
    checks_app_commands = locked.checks_app_commands();
  }
  const bool service_command = split_service_command(command).has_value();
  // Bare commands from local pages escape refusal only while checks_app_commands is false. A
  // remote page sending a bare "save" with no matching rule is refused either way.
  const bool applies = service_command || !is_local(origin) || checks_app_commands;
  if (applies && command != kChannelFetchCommand && rules.empty()) {
    return std::unexpected(not_allowed_message(command));
  }
  return rules;
}

}  // namespace nuvri
