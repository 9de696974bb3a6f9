/*
 * Turns a request URL into a finished response: the URL is reduced to an asset path, resolve_asset
 * finds bytes and type for it, and these are moved into the response. An URL outside the scheme
 * root yields an empty path, which resolve_asset treats as index.html.
 */
#include "web/assets/local_scheme.h"

#include <utility>

#include "web/assets/local_asset.h"

namespace nuvri {

std::string_view local_scheme_path(std::string_view url) {
  // Cutting happens before percent-decoding, so an escaped "%3F" stays part of the asset name. The
  // result is a view into the caller's URL text.
  url = url.substr(0, url.find_first_of("?#"));
  if (!url.starts_with(kLocalSchemeRoot)) return {};
  return url.substr(kLocalSchemeRoot.size());
}

HttpResponse answer_local_scheme_request(const AssetTable& table, const HttpRequest& request,
                                         std::string_view allow_origin) {
  HttpResponse response;
  // Added before the lookup so that the error answer carries it too.
  response.headers.push_back({"Access-Control-Allow-Origin", std::string(allow_origin)});
  auto asset = resolve_asset(table, local_scheme_path(request.url));
  if (!asset) {
    response.status = 500;
    response.headers.push_back({"Content-Type", "text/plain"});
    response.body.assign(asset.error().begin(), asset.error().end());
    return response;
  }
  response.status = 200;
  response.headers.push_back({"Content-Type", std::move(asset->mime_type)});
  if (asset->csp) response.headers.push_back({"Content-Security-Policy", std::move(*asset->csp)});
  response.body = std::move(asset->bytes);
  return response;
}

std::string access_control_origin_of(const Url& start_url) {
  if (start_url.scheme() == "data") return "null";
  return start_url.origin();
}

std::string access_control_origin_of(std::string_view start_url) {
  const auto url = Url::parse(start_url);
  return url ? access_control_origin_of(*url) : std::string("null");
}

}  // namespace nuvri
