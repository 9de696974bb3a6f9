/*
 * Builds the opener service as a ScriptOnlyService with no optional value; the flag is ignored.
 */
#include "shell/opener_service.h"

#include "shell/services/script_only_service.h"

namespace nuvri {

std::unique_ptr<Service> make_opener_service(bool) { return std::make_unique<ScriptOnlyService>("opener", std::nullopt); }

}  // namespace nuvri
