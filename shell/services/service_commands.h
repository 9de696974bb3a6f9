#pragma once
// How a service maps its command names to handlers: one constant table of
// {name, handler} per service, searched by name. A name the table lacks is
// a command the service does not know (Service::handle returns false).
#include <cstddef>
#include <expected>
#include <string>
#include <string_view>
#include <utility>

#include <nlohmann/json.hpp>

#include "shell/bridge/service.h"

namespace nuvri {

template <typename Handler>
struct NamedCommand {
  std::string_view name;
  Handler handler;
};

// The handler of `name` in `table`, or null.
template <typename Handler, std::size_t N>
constexpr const Handler* find_command(const NamedCommand<Handler> (&table)[N], std::string_view name) {
  for (const NamedCommand<Handler>& entry : table) {
    if (entry.name == name) return &entry.handler;
  }
  return nullptr;
}

// What a command that answers at once computes: the reply's value, or the
// text the page's promise is rejected with.
using CommandResult = std::expected<nlohmann::json, std::string>;

inline BridgeReply to_reply(CommandResult result) {
  return result ? BridgeReply::ok(std::move(*result)) : BridgeReply::error(std::move(result.error()));
}

// A handler that answers at once, as the handler type the tables hold.
template <CommandResult (*Run)(const ServiceCall&)>
void answer_now(const ServiceCall& call, Reply& reply) {
  reply(to_reply(Run(call)));
}

// The handler type of a service whose commands need no state of its own.
using CommandHandler = void (*)(const ServiceCall& call, Reply& reply);

// Service::handle over a table of CommandHandler.
template <std::size_t N>
bool run_command(const NamedCommand<CommandHandler> (&table)[N], const ServiceCall& call, Reply& reply) {
  const CommandHandler* handler = find_command(table, call.command);
  if (!handler) return false;
  (*handler)(call, reply);
  return true;
}

}  // namespace nuvri
