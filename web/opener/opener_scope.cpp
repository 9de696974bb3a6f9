/*
 * Decides whether a URL or a path may be opened, and with which program. read_opener_scope turns
 * JSON scope values into typed entries and joins the lists of the rules with the global ones;
 * authorize_open_url and authorize_open_path then test one request against the result. URL entries
 * hold a compiled glob, while path entries hold text that a FileSystemScope compiles during the
 * decision. Failures come back as error texts in std::expected, and a success carries the program
 * to use, if one is named.
 */
#include "web/opener/opener_scope.h"

#include <algorithm>
#include <filesystem>

namespace nuvri {
namespace {

// A null "app" counts as missing, and a number, array or object is an error. Note that false
// differs from missing: it gives a rule that refuses even a call naming no program.
std::expected<ProgramRule, std::string> read_program_rule(const nlohmann::json& map) {
  const auto app = map.find("app");
  if (app == map.end() || app->is_null()) return ProgramRule::absent();
  if (app->is_boolean()) return ProgramRule::any(app->get<bool>());
  if (app->is_string()) return ProgramRule::exactly(app->get<std::string>());
  return std::unexpected(std::string(kProgramMismatchMessage));
}

// Returns a pointer into `map`, valid only while that value lives unchanged. A member of another
// type counts as missing, so {"url": 5, "path": "/a"} is read as a path entry.
const nlohmann::json* text_member(const nlohmann::json& map, std::string_view key) {
  const auto found = map.find(key);
  return found != map.end() && found->is_string() ? &*found : nullptr;
}

std::string with_suffix(const std::optional<std::string>& with) { return with ? " with " + *with : ""; }

// get_if gives null for a path entry, so such an entry never matches a URL; the null test must
// come before the two uses of the pointer.
bool url_entry_matches(const OpenerScopeEntry& entry, std::string_view url, const std::optional<std::string>& with) {
  const auto* url_entry = std::get_if<OpenerUrlEntry>(&entry.entry);
  return url_entry != nullptr && url_entry->pattern.matches(url) && url_entry->program.accepts(with);
}

// Call this only after the program rules have been checked, because they compare against the name
// as the caller sent it. An empty `with` compares unequal to the text and passes through.
std::optional<std::string> drop_in_app_browser(const std::optional<std::string>& with) {
  if (with == "inAppBrowser") return std::nullopt;
  return with;
}

// Keeps only the texts of the path entries, in list order; URL entries are skipped.
std::vector<std::string> path_entries(const std::vector<OpenerScopeEntry>& entries) {
  std::vector<std::string> paths;
  for (const OpenerScopeEntry& entry : entries) {
    if (const auto* path = std::get_if<OpenerPathEntry>(&entry.entry)) paths.push_back(path->path);
  }
  return paths;
}

// Components of a normalised absolute path; nothing for a relative one.
std::optional<std::vector<std::string>> absolute_components(std::string_view text) {
  // Normalising works on the text alone, so the path need not exist. "/a/./b/../c/" becomes the
  // components "a" and "c", and "/" becomes an empty list, which is distinct from the nullopt of a
  // relative path.
  const std::filesystem::path path = std::filesystem::path(text).lexically_normal();
  if (!path.is_absolute()) return std::nullopt;
  std::vector<std::string> components;
  for (const auto& part : path.relative_path()) {
    // A trailing separator leaves an empty last element.
    if (!part.empty()) components.push_back(part.string());
  }
  return components;
}

}  // namespace

// The alternatives are tried in turn, so the final std::get is reached only when the value is a
// string and cannot throw.
bool ProgramRule::accepts(const std::optional<std::string>& with) const {
  if (std::holds_alternative<std::monostate>(value_)) return !with.has_value();
  if (const bool* allowed = std::get_if<bool>(&value_)) return *allowed;
  return with.has_value() && *with == std::get<std::string>(value_);
}

std::expected<OpenerScopeEntry, std::string> convert_opener_scope_entry(const nlohmann::json& value,
                                                                        const PathVariableResolver& resolve) {
  if (!value.is_object()) return std::unexpected(std::string(kEntryMismatchMessage));
  if (const nlohmann::json* url = text_member(value, "url")) {
    // The program is read before the glob is compiled, so when both are bad the caller sees the
    // program's error.
    auto program = read_program_rule(value);
    if (!program) return std::unexpected(std::move(program.error()));
    auto pattern = GlobPattern::compile(url->get<std::string>());
    if (!pattern) return std::unexpected(std::move(pattern.error()));
    return OpenerScopeEntry{OpenerUrlEntry{std::move(*pattern), std::move(*program)}};
  }
  if (const nlohmann::json* path = text_member(value, "path")) {
    auto program = read_program_rule(value);
    if (!program) return std::unexpected(std::move(program.error()));
    // Only the variables are resolved here. The glob inside the path is not compiled yet, so a
    // malformed one passes conversion and shows up later as a refusal in authorize_open_path.
    auto resolved = resolve(path->get<std::string>());
    if (!resolved) return std::unexpected(std::move(resolved.error()));
    return OpenerScopeEntry{OpenerPathEntry{std::move(*resolved), std::move(*program)}};
  }
  return std::unexpected(std::string(kEntryMismatchMessage));
}

std::expected<OpenerScope, std::string> read_opener_scope(AccessAuthority& authority,
                                                          std::span<const CommandRule> rules,
                                                          const PathVariableResolver& resolve) {
  // Holds `resolve` by reference, so the converter must not be used after the resolver is gone.
  const ScopeConverter<OpenerScopeEntry> convert = [&resolve](const nlohmann::json& value) {
    return convert_opener_scope_entry(value, resolve);
  };
  auto scope = authority.rule_scopes<OpenerScopeEntry>(rules, convert);
  if (!scope) return std::unexpected(std::move(scope.error()));
  auto global = authority.service_scope<OpenerScopeEntry>("opener", convert);
  if (!global) return std::unexpected(std::move(global.error()));
  // Global entries are appended after those of the rules. The decisions use any_of over the lists,
  // so the position of an entry does not change an outcome.
  scope->allow.insert(scope->allow.end(), global->allow.begin(), global->allow.end());
  scope->deny.insert(scope->deny.end(), global->deny.begin(), global->deny.end());
  return std::move(*scope);
}

std::expected<std::optional<std::string>, std::string> authorize_open_url(const OpenerScope& scope,
                                                                          std::string_view url,
                                                                          const std::optional<std::string>& with) {
  const auto matches = [&](const OpenerScopeEntry& entry) { return url_entry_matches(entry, url, with); };
  // A matching deny entry settles the call before the allow list is looked at. With an empty allow
  // list any_of is false, so every URL is refused.
  if (std::ranges::any_of(scope.deny, matches) || !std::ranges::any_of(scope.allow, matches)) {
    return std::unexpected("Not allowed to open url " + std::string(url) + with_suffix(with));
  }
  return drop_in_app_browser(with);
}

std::expected<std::optional<std::string>, std::string> authorize_open_path(const OpenerScope& scope,
                                                                           std::string_view path,
                                                                           const std::optional<std::string>& with) {
  // One text for each refusal below, so the caller cannot tell from it which check failed.
  const auto refused = [&] {
    return std::unexpected("Not allowed to open path " + std::string(path) + with_suffix(with));
  };
  const std::vector<std::string> allow = path_entries(scope.allow);
  const std::vector<std::string> deny = path_entries(scope.deny);
  auto files = FileSystemScope::create(allow, deny);
  // A path entry whose pattern does not compile admits nothing; refusing is
  // the only safe reading of it.
  if (!files || !files->admits(path)) return refused();
  const bool program_allowed = std::ranges::any_of(scope.allow, [&](const OpenerScopeEntry& entry) {
    const auto* path_entry = std::get_if<OpenerPathEntry>(&entry.entry);
    return path_entry != nullptr && path_entry->program.accepts(with);
  });
  if (!program_allowed) return refused();
  return drop_in_app_browser(with);
}

// All or nothing: the first pattern in either list that fails to compile ends the creation with
// its error, and no partly filled scope is returned.
std::expected<FileSystemScope, std::string> FileSystemScope::create(std::span<const std::string> allow,
                                                                    std::span<const std::string> deny) {
  FileSystemScope scope;
  // Each source list is paired with the address of its destination, so both go through the same
  // loop.
  for (const auto& [texts, into] : {std::pair{allow, &scope.allow_}, std::pair{deny, &scope.deny_}}) {
    for (const std::string& text : texts) {
      auto pattern = compile(text);
      if (!pattern) return std::unexpected(std::move(pattern.error()));
      into->push_back(std::move(*pattern));
    }
  }
  return scope;
}

std::expected<FileSystemScope::Pattern, std::string> FileSystemScope::compile(std::string_view path) {
  const auto components = absolute_components(path);
  if (!components) return std::unexpected("a file-system scope path must be absolute: " + std::string(path));
  Pattern pattern;
  for (const std::string& component : *components) {
    auto glob = GlobPattern::compile(component);
    if (!glob) return std::unexpected(std::move(glob.error()));
    pattern.push_back(std::move(*glob));
  }
  return pattern;
}

// Recursive match that consumes the pattern from the front; both sides must run out together. For
// pattern a, ** and path a, b, c, the "a" matches, then "**" tries skipping 0, 1 and 2 components,
// and skipping 2 leaves both sides empty. Since zero may be skipped, the same pattern also admits
// "/a" itself.
bool FileSystemScope::matches(std::span<const GlobPattern> pattern, std::span<const std::string> components) {
  if (pattern.empty()) return components.empty();
  if (pattern.front().source() == "**") {
    // Zero or more whole components.
    for (std::size_t skip = 0; skip <= components.size(); ++skip) {
      if (matches(pattern.subspan(1), components.subspan(skip))) return true;
    }
    return false;
  }
  // The emptiness test must come first, because front() and subspan(1) are undefined on an empty
  // span.
  return !components.empty() && pattern.front().matches(components.front()) &&
         matches(pattern.subspan(1), components.subspan(1));
}

// A relative path is refused outright. Deny patterns win over allow patterns, and without allow
// patterns nothing is admitted.
bool FileSystemScope::admits(std::string_view path) const {
  const auto components = absolute_components(path);
  if (!components) return false;
  const auto matches_path = [&](const Pattern& pattern) { return matches(pattern, *components); };
  return !std::ranges::any_of(deny_, matches_path) && std::ranges::any_of(allow_, matches_path);
}

PathVariableResolver make_path_variable_resolver(std::function<std::optional<std::string>()> home,
                                                 std::function<std::optional<std::string>()> temp) {
  // The returned resolver owns both lookups and calls the needed one each time it runs, so a
  // changed value is picked up.
  return [home = std::move(home), temp = std::move(temp)](std::string_view text)
             -> std::expected<std::string, std::string> {
    if (!text.starts_with('$')) return std::string(text);
    // Without a "/" find returns npos, and min turns that into the whole length. "$HOME/docs"
    // splits at 5 into "$HOME" and "/docs", while "$HOMEdir/x" yields the unknown name "$HOMEdir".
    const std::size_t end = std::min(text.find('/'), text.size());
    const std::string_view name = text.substr(0, end);
    const std::string_view rest = text.substr(end);
    std::optional<std::string> value;
    if (name == "$HOME") {
      value = home();
    } else if (name == "$TEMP") {
      value = temp();
    } else {
      return std::unexpected("unknown path variable " + std::string(name));
    }
    // Must be an error: with an empty replacement, "$HOME/docs" would turn into "/docs", a
    // different absolute path.
    if (!value) return std::unexpected("the path variable " + std::string(name) + " has no value here");
    return *value + std::string(rest);
  };
}

}  // namespace nuvri
