#pragma once
// The document-start script of engines that report the sending frame with
// each posted message (document_identity.js; the messages it posts are read
// by posted_messages.h). Backends add it first, before the shell's scripts.
#include <string_view>

namespace nuvri::platform {

std::string_view document_identity_script();

}  // namespace nuvri::platform
