#pragma once
// Emitting an event: every page with a listener that the event reaches gets
// one evaluated script naming those listeners. Callable from any thread; the
// scripts run on the main thread.
#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

#include "shell/events/event_registry.h"

namespace nuvri {

class ShellState;

// To every listener of `event` (no target), or to those that an event sent
// to `target` reaches.
void emit_event(ShellState& shell, std::string_view event, const nlohmann::json& payload,
                const std::optional<EventTarget>& target = std::nullopt);

}  // namespace nuvri
