#include "shell/services/image_service.h"

#include "shell/services/script_only_service.h"

namespace nuvri {

std::unique_ptr<Service> make_image_service() { return std::make_unique<ScriptOnlyService>("image", std::nullopt); }

}  // namespace nuvri
