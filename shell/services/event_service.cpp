#include "shell/services/event_service.h"

#include "shell/services/script_only_service.h"
#include "web/page_scripts.h"

namespace nuvri {

std::unique_ptr<Service> make_event_service() {
  return std::make_unique<ScriptOnlyService>("event", event_internals_script());
}

}  // namespace nuvri
