#include "platform/common/desktop_entry.h"

#include "settings/app_settings.h"

namespace nuvri::platform {

DesktopEntryNames desktop_entry_names(const AppSettings& settings) {
  const bool named = settings.productName && !settings.productName->empty();
  return {.id = settings.identifier, .window_class = named ? *settings.productName : settings.identifier};
}

}  // namespace nuvri::platform
