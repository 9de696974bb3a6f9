#pragma once
// The access configuration the shell ships with: one grant for local pages in
// the main window, over the compiled-in catalogue.
#include <expected>
#include <memory>
#include <string>

#include "access/access_authority.h"
#include "access/command_rule.h"

namespace nuvri {

AccessGrant main_window_grant();

// Builds the catalogue, derives the tables from the grant and hands both to
// a new authority. The application has no access manifest of its own.
std::expected<std::unique_ptr<AccessAuthority>, std::string> build_builtin_authority();

}  // namespace nuvri
