/*
 * Views the embedded script's bytes as text without copying; the view carries their length, not a
 * terminator.
 */
#include "platform/common/document_identity.h"

#include "document_identity_js.h"

namespace nuvri::platform {

std::string_view document_identity_script() {
  const auto& bytes = embedded::document_identity_js;
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

}  // namespace nuvri::platform
