#pragma once
// The access check a page call passes before it is dispatched.
#include <expected>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "access/access_authority.h"
#include "access/locality.h"
#include "settings/url.h"

namespace nuvri {

// The refusal text a page receives, naming the command as it was sent.
std::string not_allowed_message(std::string_view command);

// Succeeds with the rules that admit the call (empty when the check does not
// apply, as for an application command from a local page, or for the channel
// fetch). `read_window_label` is called with the authority's lock held, so it
// may take the window's lock but nothing that is taken before the authority.
std::expected<std::vector<CommandRule>, std::string> check_access(
    const AccessAuthority& authority, std::string_view command, const Url& caller_url, const LocalityBase& base,
    std::string_view webview_label, const std::function<std::string()>& read_window_label);

}  // namespace nuvri
