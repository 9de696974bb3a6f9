#include "app/command_handler.h"

#include "web/command_args.h"

namespace nuvri {
namespace {

constexpr std::string_view kGreetCommand = "greet";

}  // namespace

std::string greet(std::string_view name) {
  std::string greeting = "Hello, ";
  greeting.append(name).append("! You've been greeted from C++!");
  return greeting;
}

bool CommandHandler::handle(const BridgeCall& call, Reply& reply) const {
  if (call.command != kGreetCommand) return false;
  const auto name = read_arg<std::string>(kGreetCommand, "name", call.body);
  reply(name ? BridgeReply::ok(greet(*name)) : BridgeReply::error(name.error()));
  return true;
}

}  // namespace nuvri
