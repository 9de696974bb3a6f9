#include "shell/services/app_service.h"

#include "shell/services/script_only_service.h"

namespace nuvri {

std::unique_ptr<Service> make_app_service() { return std::make_unique<ScriptOnlyService>("app", std::nullopt); }

}  // namespace nuvri
