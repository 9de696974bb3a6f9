#pragma once
// Where a calling page comes from, decided afresh for every call.
#include <variant>

#include "settings/url.h"

namespace nuvri {

// Served by the shell itself.
struct LocalCaller {
  friend bool operator==(const LocalCaller&, const LocalCaller&) = default;
};
// Anything else, with the URL the bridge reported for the page.
struct RemoteCaller {
  Url url;
  friend bool operator==(const RemoteCaller&, const RemoteCaller&) = default;
};

using CallerOrigin = std::variant<LocalCaller, RemoteCaller>;

inline bool is_local(const CallerOrigin& origin) { return std::holds_alternative<LocalCaller>(origin); }

}  // namespace nuvri
