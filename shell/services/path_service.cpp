#include "shell/services/path_service.h"

#include "shell/services/script_only_service.h"
#include "web/page_scripts.h"

namespace nuvri {

std::unique_ptr<Service> make_path_service() {
  return std::make_unique<ScriptOnlyService>("path", path_constants_script());
}

}  // namespace nuvri
