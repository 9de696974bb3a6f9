#include "access/locality.h"

namespace nuvri {
namespace {

const Url& local_asset_root_url() {
  static const Url root = *Url::parse(kLocalAssetRoot);
  return root;
}

// A URL can be written relative to the base when scheme, host and port agree.
bool relative_to(const Url& url, const Url& base) {
  return url.scheme() == base.scheme() && url.host() == base.host() &&
         url.port_or_default() == base.port_or_default();
}

}  // namespace

CallerOrigin caller_origin(const Url& caller, const LocalityBase& base) {
  if (caller.scheme() == kLocalAssetScheme && caller.host() == kLocalAssetHost) return LocalCaller{};
  if (relative_to(caller, base.front_end_url ? *base.front_end_url : local_asset_root_url())) return LocalCaller{};
  return RemoteCaller{caller};
}

}  // namespace nuvri
