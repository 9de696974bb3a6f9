#pragma once
// Whether a calling page is one the shell serves itself.
#include <optional>
#include <string_view>

#include "access/caller_origin.h"
#include "settings/url.h"

namespace nuvri {

inline constexpr std::string_view kLocalAssetScheme = "shell";
inline constexpr std::string_view kLocalAssetHost = "localhost";
inline constexpr std::string_view kLocalAssetRoot = "shell://localhost";

struct LocalityBase {
  // The front end's URL when it is served from one; absent when the front end
  // is embedded, which makes the local asset root the base.
  std::optional<Url> front_end_url;
};

CallerOrigin caller_origin(const Url& caller, const LocalityBase& base);

}  // namespace nuvri
