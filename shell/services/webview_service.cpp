#include "shell/services/webview_service.h"

#include "shell/services/script_only_service.h"

namespace nuvri {

std::unique_ptr<Service> make_webview_service() { return std::make_unique<ScriptOnlyService>("webview", std::nullopt); }

}  // namespace nuvri
