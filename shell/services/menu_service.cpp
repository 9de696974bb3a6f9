#include "shell/services/menu_service.h"

#include "shell/services/script_only_service.h"

namespace nuvri {

std::unique_ptr<Service> make_menu_service() { return std::make_unique<ScriptOnlyService>("menu", std::nullopt); }

}  // namespace nuvri
