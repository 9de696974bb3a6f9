#include "app/command_handler.h"

#include "web/bridge/command_args.h"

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
  // Every unusable name is reported in the "invalid args" frame, a missing
  // key and a byte payload included, so the key is read first as any value
  // and only then as text.
  const auto value = read_arg<nlohmann::json>(kGreetCommand, "name", call.body);
  const auto name = value ? ArgType<std::string>::from_json(*value) : std::unexpected(value.error());
  reply(name ? BridgeReply::ok(greet(*name))
             : BridgeReply::error(invalid_args_error(kGreetCommand, "name", name.error())));
  return true;
}

}  // namespace nuvri
