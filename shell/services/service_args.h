#pragma once
// The one way services read a call's keyed arguments: read_arg on the
// call's own command name and body, so every service's page sees the same
// texts for a missing, mistyped or byte-payload argument.
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "shell/bridge/service.h"
#include "web/bridge/command_args.h"

namespace nuvri {

template <typename T>
std::expected<T, std::string> arg(const ServiceCall& call, std::string_view key) {
  return read_arg<T>(call.command, key, call.bridge_call.body);
}

// An absent key and JSON null both read as nullopt.
template <typename T>
std::expected<std::optional<T>, std::string> optional_arg(const ServiceCall& call, std::string_view key) {
  return read_optional_arg<T>(call.command, key, call.bridge_call.body);
}

}  // namespace nuvri
