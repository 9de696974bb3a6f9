#pragma once
// What the opener may open: its scope entries as converted from the access
// tables, and the decisions open_url and open_path make with them.
#include <expected>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "access/access_authority.h"
#include "access/command_rule.h"
#include "access/glob.h"

namespace nuvri {

// The program an entry lets the caller name (the command argument `with`).
class ProgramRule {
 public:
  // "app" missing: the call must name no program.
  static ProgramRule absent() { return ProgramRule(std::monostate{}); }
  // true: any program or none; false: nothing at all.
  static ProgramRule any(bool allowed) { return ProgramRule(allowed); }
  // Exactly this program, byte for byte.
  static ProgramRule exactly(std::string program) { return ProgramRule(std::move(program)); }

  bool accepts(const std::optional<std::string>& with) const;

  friend bool operator==(const ProgramRule&, const ProgramRule&) = default;

 private:
  using Value = std::variant<std::monostate, bool, std::string>;
  explicit ProgramRule(Value value) : value_(std::move(value)) {}
  Value value_;
};

struct OpenerUrlEntry {
  GlobPattern pattern;
  ProgramRule program;
};

struct OpenerPathEntry {
  // With its path variables resolved.
  std::string path;
  ProgramRule program;
};

struct OpenerScopeEntry {
  std::variant<OpenerUrlEntry, OpenerPathEntry> entry;
};

using OpenerScope = TypedScopeLists<OpenerScopeEntry>;

// Turns a path entry's text into a path, replacing the path variables in it.
using PathVariableResolver = std::function<std::expected<std::string, std::string>(std::string_view)>;

inline constexpr std::string_view kEntryMismatchMessage = "data did not match any variant of untagged enum EntryRaw";
inline constexpr std::string_view kProgramMismatchMessage =
    "data did not match any variant of untagged enum Application";

// One scope value, in its JSON form, as an opener entry: {"url": glob, "app"?}
// or {"path": text, "app"?}, "url" taking precedence when both are texts.
std::expected<OpenerScopeEntry, std::string> convert_opener_scope_entry(const nlohmann::json& value,
                                                                        const PathVariableResolver& resolve);

// The scope of one call: the command scopes the rules name, then the
// service's global scope, each list in that order. Conversion failures come
// back as the authority words them ("error deserializing scope: ...").
std::expected<OpenerScope, std::string> read_opener_scope(AccessAuthority& authority,
                                                          std::span<const CommandRule> rules,
                                                          const PathVariableResolver& resolve);

// The program to open the URL with (none: the default application), or the
// refusal text. Deny entries are tried first; "inAppBrowser" is dropped only
// after the scope has seen it.
std::expected<std::optional<std::string>, std::string> authorize_open_url(const OpenerScope& scope,
                                                                          std::string_view url,
                                                                          const std::optional<std::string>& with);

// The same for a path, through the file-system scope the path entries make.
std::expected<std::optional<std::string>, std::string> authorize_open_path(const OpenerScope& scope,
                                                                           std::string_view path,
                                                                           const std::optional<std::string>& with);

// Admits absolute paths that match an allow pattern and no deny pattern.
// Patterns are matched one path component at a time, so `*` stays within a
// component and a component "**" spans any number of them; the path is
// normalised first, so ".." cannot climb out of an allowed directory.
class FileSystemScope {
 public:
  static std::expected<FileSystemScope, std::string> create(std::span<const std::string> allow,
                                                            std::span<const std::string> deny);
  bool admits(std::string_view path) const;

 private:
  using Pattern = std::vector<GlobPattern>;
  static std::expected<Pattern, std::string> compile(std::string_view path);
  static bool matches(std::span<const GlobPattern> pattern, std::span<const std::string> components);

  std::vector<Pattern> allow_;
  std::vector<Pattern> deny_;
};

// "$HOME" and "$TEMP" as the first component of a path entry, from the given
// lookups. Any other leading "$" variable is refused rather than taken
// literally; a "$" further on is an ordinary character.
PathVariableResolver make_path_variable_resolver(std::function<std::optional<std::string>()> home,
                                                 std::function<std::optional<std::string>()> temp);

}  // namespace nuvri
