#include "shell/services/window_service.h"

#include "shell/services/script_only_service.h"

namespace nuvri {

std::unique_ptr<Service> make_window_service() { return std::make_unique<ScriptOnlyService>("window", std::nullopt); }

}  // namespace nuvri
