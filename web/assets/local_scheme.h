#pragma once
// The handler behind the local asset scheme: every request, whatever its
// method or body, gets the asset its URL names (or the placeholder page).
#include <string>
#include <string_view>

#include "settings/url.h"
#include "web/assets/asset_table.h"
#include "web/bridge/http_message.h"

namespace nuvri {

inline constexpr std::string_view kLocalScheme = "shell";
inline constexpr std::string_view kLocalSchemeRoot = "shell://localhost";

// The asset path of a request URL: cut at the first "?" or "#", then what
// follows "shell://localhost"; empty for any other host.
std::string_view local_scheme_path(std::string_view url);

// Answers with the resolved asset (200, its Content-Type) or, when not even
// the placeholder can be produced, 500 text/plain with the error. Every
// answer carries Access-Control-Allow-Origin: `allow_origin`.
HttpResponse answer_local_scheme_request(const AssetTable& table, const HttpRequest& request,
                                         std::string_view allow_origin);

// The Access-Control-Allow-Origin value for a web view's start URL: scheme
// "://" host, plus ":" port when the URL spells one; "null" for data URLs
// and URLs without a host.
std::string access_control_origin_of(const Url& start_url);
// As above from the URL's text; "null" when it does not parse.
std::string access_control_origin_of(std::string_view start_url);

}  // namespace nuvri
