#pragma once
// The run-time access tables and the records they are made of.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "access/glob.h"
#include "access/scope_item.h"
#include "access/url_pattern.h"

namespace nuvri {

// A rule's origin kind: local pages, or remote pages whose URL the pattern accepts.
struct LocalPages {
  friend bool operator==(const LocalPages&, const LocalPages&) = default;
};
struct RemotePages {
  UrlPattern pattern;
  friend bool operator==(const RemotePages&, const RemotePages&) = default;
};
using RuleOrigin = std::variant<LocalPages, RemotePages>;

// One way a command may be run.
struct CommandRule {
  RuleOrigin origin;
  // Tested against the label of the window holding the calling web view.
  std::vector<GlobPattern> windows;
  // Tested against the label of the calling web view.
  std::vector<GlobPattern> webviews;
  // Key into the command-scope table.
  std::optional<std::uint64_t> scope_key;

  friend bool operator==(const CommandRule&, const CommandRule&) = default;
};

// The scope granted to a command or a service, in the order the grant gave it.
struct ScopeLists {
  std::vector<ScopeItem> allow;
  std::vector<ScopeItem> deny;
  friend bool operator==(const ScopeLists&, const ScopeLists&) = default;
};

// Command name ("plugin:<service>|<command>" or a bare application command)
// to the rules under it; never an empty list.
using RuleTable = std::map<std::string, std::vector<CommandRule>, std::less<>>;
using CommandScopeTable = std::map<std::uint64_t, ScopeLists>;
// Service name to the scope that applies to all of its commands.
using GlobalScopeTable = std::map<std::string, ScopeLists, std::less<>>;

// One capability, the input the rule table is derived from. Pattern texts
// are compiled during the derivation.
struct AccessGrant {
  std::string identifier{};
  std::string description{};
  // Absent: local pages. Present: remote pages whose URL matches one of these.
  std::optional<std::vector<std::string>> remote_urls{};
  std::vector<std::string> windows{};
  std::vector<std::string> webviews{};
  // "<catalogue key>:<identifier>", naming an entry or a set of the catalogue.
  std::vector<std::string> permissions{};
  std::optional<std::vector<std::string>> platforms{};
};

}  // namespace nuvri
