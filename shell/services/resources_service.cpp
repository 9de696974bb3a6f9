#include "shell/services/resources_service.h"

#include "shell/services/script_only_service.h"

namespace nuvri {

std::unique_ptr<Service> make_resources_service() { return std::make_unique<ScriptOnlyService>("resources", std::nullopt); }

}  // namespace nuvri
