#pragma once
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "platform/platform.h"
#include "shell/bridge/service.h"

namespace nuvri {

// The built-in "window" service: read-only queries against the live windows,
// the maximise toggle of drag regions, and the drag-region page script.
std::unique_ptr<Service> make_window_service();

// The drag-region page script as a platform renders it: on "macos" a double
// click toggles maximisation on mouseup, as that system's title bars do.
std::string render_drag_region_script(std::string_view platform_name);

// The JSON forms that window and web view commands answer with.
nlohmann::json physical_size_json(platform::PhysicalSize size);
nlohmann::json physical_position_json(platform::PhysicalPosition position);
// "dark" or "light".
std::string_view theme_name(platform::Theme theme);
// {name, size, position, scaleFactor, workArea?}; null for no monitor.
nlohmann::json monitor_json(const std::optional<platform::Monitor>& monitor);

}  // namespace nuvri
