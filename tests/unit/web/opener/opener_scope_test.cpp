// The opener's scope: converting scope values, and what open_url and
// open_path let through, with the shipped tables and with made-up ones.
#include <gtest/gtest.h>

#include <stdexcept>

#include "access/builtin_access.h"
#include "web/opener/opener_scope.h"

namespace nuvri {
namespace {

using Json = nlohmann::json;

// Passes the text through unchanged, so a "$" in a path would stay as it is. Tests that need
// variables expanded build their own resolver.
const PathVariableResolver no_variables = [](std::string_view text) -> std::expected<std::string, std::string> {
  return std::string(text);
};

// Rebuilds a JSON value as a scope value, calling itself for the members of objects and arrays, so
// nested tables keep their shape and JSON types can be mixed freely in one list.
ScopeItem item(const Json& json) {
  if (json.is_object()) {
    ScopeItem::Map map;
    for (const auto& [key, value] : json.items()) map.emplace(key, item(value));
    return ScopeItem::map(std::move(map));
  }
  if (json.is_array()) {
    ScopeItem::List list;
    for (const Json& value : json) list.push_back(item(value));
    return ScopeItem::list(std::move(list));
  }
  if (json.is_string()) return ScopeItem::text(json.get<std::string>());
  if (json.is_boolean()) return ScopeItem::boolean(json.get<bool>());
  if (json.is_number_integer()) return ScopeItem::integer(json.get<std::int64_t>());
  // JSON null ends here, and so does a floating-point number, because only integers are matched
  // above. Tables for these tests have to keep to integers.
  return ScopeItem::null();
}

// Converts the top level of a table one element at a time. The result is a plain vector, which
// ScopeLists takes for its allow and deny sides, rather than a single list item.
std::vector<ScopeItem> items(const Json& list) {
  std::vector<ScopeItem> result;
  for (const Json& value : list) result.push_back(item(value));
  return result;
}

// An authority whose only content is the opener's global scope, and
// optionally one command scope under key 1.
std::unique_ptr<AccessAuthority> authority_with(const Json& allow, const Json& deny = Json::array(),
                                                const Json& command_allow = Json::array()) {
  // The tests reach the command scope through a rule with scope_key 1, so this key and that one
  // must stay equal. With an empty command_allow no entry is made under the key at all.
  CommandScopeTable command_scopes;
  if (!command_allow.empty()) command_scopes[1] = ScopeLists{items(command_allow), {}};
  auto authority = create_authority({}, {}, {}, std::move(command_scopes),
                                    {{"opener", ScopeLists{items(allow), items(deny)}}}, false);
  // A table the tests got wrong is no authority to test against.
  if (!authority) throw std::runtime_error("create_authority failed: " + authority.error());
  return std::move(*authority);
}

using Decision = std::expected<std::optional<std::string>, std::string>;

// Runs the whole path of a call: read the scope, then decide. A conversion failure comes back in
// the same error slot as a refusal, so tests tell them apart by text. On success the inner
// optional names the program to use, and an empty one means the default application. With no rules
// passed, just the global scope applies.
Decision open_url(AccessAuthority& authority, std::string_view url,
                                                                std::optional<std::string> with = std::nullopt,
                                                                std::span<const CommandRule> rules = {}) {
  auto scope = read_opener_scope(authority, rules, no_variables);
  if (!scope) return std::unexpected(scope.error());
  return authorize_open_url(*scope, url, with);
}

// An empty error text marks a value that must convert. "app" may be absent, null, a boolean or
// text; a number or an array fails with the Application message. A value that yields neither a
// text "url" nor a path fails with the EntryRaw message, and a malformed glob is reported with its
// pattern.
TEST(OpenerScopeEntry, ConvertsTheTwoFormsAndNamesEachFailure) {
  struct Case {
    Json value;
    std::string error;  // empty: converts
  };
  // The JSON library reads a braced list of pairs that each begin with a string as an object, so
  // {{"url", 5}} is an object with one member. Other braced lists become arrays, which is why the
  // tables need their extra level of braces.
  const Case cases[] = {
      {{{"url", "https://*"}}, ""},
      {{{"url", "https://*"}, {"app", true}}, ""},
      {{{"url", "https://*"}, {"app", "firefox"}}, ""},
      {{{"url", "https://*"}, {"app", nullptr}}, ""},
      {{{"path", "/srv/docs/*"}}, ""},
      // "url" wins over "path"; a non-text "url" leaves the path form.
      {{{"url", "x:*"}, {"path", "/srv"}}, ""},
      {{{"url", 5}, {"path", "/srv"}}, ""},
      {{{"url", "https://*"}, {"app", 3}}, "data did not match any variant of untagged enum Application"},
      {{{"path", "/srv"}, {"app", Json::array()}}, "data did not match any variant of untagged enum Application"},
      {"https://*", "data did not match any variant of untagged enum EntryRaw"},
      {Json::object(), "data did not match any variant of untagged enum EntryRaw"},
      {{{"url", 5}}, "data did not match any variant of untagged enum EntryRaw"},
      {Json::array({"https://*"}), "data did not match any variant of untagged enum EntryRaw"},
      {{{"url", "https://[a"}}, "invalid glob pattern \"https://[a\": unclosed \"[\""},
  };
  for (const Case& c : cases) {
    auto entry = convert_opener_scope_entry(c.value, no_variables);
    if (c.error.empty()) {
      // The streamed text is evaluated only if the check fails, so entry.error() is not called on
      // an entry that converted.
      EXPECT_TRUE(entry) << c.value.dump() << ": " << entry.error();
    } else {
      ASSERT_FALSE(entry) << c.value.dump();
      EXPECT_EQ(entry.error(), c.error) << c.value.dump();
    }
  }
}

// Three outcomes are kept apart: a variable with a value is replaced inside the path, a known one
// without a value is an error, and an unknown name is another error. The name is read to its end,
// so "$HOMEDIR" is not "$HOME" followed by "DIR".
TEST(OpenerScopeEntry, ResolvesPathVariablesThroughTheResolver) {
  // The first source yields a directory and the second yields nothing, which gives one resolver
  // that can show both a replaced variable and one with no value.
  const auto resolve = make_path_variable_resolver([] { return std::optional<std::string>("/home/ada"); },
                                                   [] { return std::optional<std::string>(); });
  auto home = convert_opener_scope_entry({{"path", "$HOME/Documents/*"}}, resolve);
  ASSERT_TRUE(home) << home.error();
  EXPECT_EQ(std::get<OpenerPathEntry>(home->entry).path, "/home/ada/Documents/*");
  EXPECT_EQ(convert_opener_scope_entry({{"path", "$TEMP/x"}}, resolve).error(),
            "the path variable $TEMP has no value here");
  EXPECT_EQ(convert_opener_scope_entry({{"path", "$HOMEDIR/x"}}, resolve).error(), "unknown path variable $HOMEDIR");
}

// Runs against the built-in tables instead of a made-up scope, so a change to the shipped entries
// shows up here. Refusals quote the URL untouched: the one with a leading space gives two spaces
// after "url".
TEST(OpenUrl, TheShippedScopeOpensTheFourKindsExactlyAsWritten) {
  auto authority = build_builtin_authority();
  ASSERT_TRUE(authority) << authority.error();
  struct Case {
    std::string url;
    std::optional<std::string> with;
    std::string refusal;  // empty: opened with the default application
  };
  const Case cases[] = {
      {"https://example.com/a?b#c", std::nullopt, ""},
      {"http://example.com/", std::nullopt, ""},
      {"mailto:ada@example.com", std::nullopt, ""},
      {"tel:+441234567890", std::nullopt, ""},
      // Matching is case-sensitive and sees the text as sent.
      {"HTTPS://EXAMPLE.COM/", std::nullopt, "Not allowed to open url HTTPS://EXAMPLE.COM/"},
      {"Mailto:ada@example.com", std::nullopt, "Not allowed to open url Mailto:ada@example.com"},
      {" https://example.com/", std::nullopt, "Not allowed to open url  https://example.com/"},
      {"ftp://example.com/file", std::nullopt, "Not allowed to open url ftp://example.com/file"},
      {"file:///etc/passwd", std::nullopt, "Not allowed to open url file:///etc/passwd"},
      {"javascript:alert(1)", std::nullopt, "Not allowed to open url javascript:alert(1)"},
      // No entry has a program rule, so naming any program is refused, the
      // in-app browser included: the scope sees the name before it is dropped.
      {"https://example.com/", "firefox", "Not allowed to open url https://example.com/ with firefox"},
      {"https://example.com/", "inAppBrowser", "Not allowed to open url https://example.com/ with inAppBrowser"},
  };
  for (const Case& c : cases) {
    auto decided = open_url(**authority, c.url, c.with);
    if (c.refusal.empty()) {
      ASSERT_TRUE(decided) << c.url << ": " << decided.error();
      // Being allowed is not enough: the empty optional shows that no program was chosen on the
      // caller's behalf.
      EXPECT_EQ(*decided, std::nullopt) << c.url;
    } else {
      ASSERT_FALSE(decided) << c.url;
      EXPECT_EQ(decided.error(), c.refusal);
    }
  }
}

TEST(OpenUrl, ProgramRulesDenialsAndCommandScopes) {
  const Json allow = {
      {{"url", "https://any.example/*"}, {"app", true}},
      {{"url", "https://fox.example/*"}, {"app", "firefox"}},
      {{"url", "https://never.example/*"}, {"app", false}},
      {{"url", "https://*"}},
      {{"path", "/srv/*"}, {"app", true}},
  };
  const Json deny = {{{"url", "https://*.evil.example/*"}}};
  // The ftp entry goes into the command scope alone, so the global lists above never match an ftp
  // URL and the last two checks depend on the rule.
  auto authority = authority_with(allow, deny, /*command_allow=*/{{{"url", "ftp://*"}}});
  struct Case {
    std::string url;
    std::optional<std::string> with;
    Decision expected;
  };
  const Case cases[] = {
      {"https://any.example/x", "chromium", std::optional<std::string>("chromium")},
      {"https://any.example/x", std::nullopt, std::optional<std::string>()},
      // Allowed by the scope as named, then opened as if nothing were named.
      {"https://any.example/x", "inAppBrowser", std::optional<std::string>()},
      {"https://fox.example/x", "firefox", std::optional<std::string>("firefox")},
      {"https://fox.example/x", "Firefox",
       std::unexpected("Not allowed to open url https://fox.example/x with Firefox")},
      {"https://never.example/x", "firefox",
       std::unexpected("Not allowed to open url https://never.example/x with firefox")},
      // A false rule does not block the plain entry that also matches.
      {"https://never.example/x", std::nullopt, std::optional<std::string>()},
      // Deny entries win over every allow entry.
      {"https://www.evil.example/x", std::nullopt,
       std::unexpected("Not allowed to open url https://www.evil.example/x")},
      // A path entry never matches a URL, whatever its program rule.
      {"/srv/file", "any", std::unexpected("Not allowed to open url /srv/file with any")},
  };
  // One comparison serves both outcomes, since two results are equal only if both hold the same
  // value or both hold the same error. A refusal must therefore match to the last character.
  for (const Case& c : cases) EXPECT_EQ(open_url(*authority, c.url, c.with), c.expected) << c.url;

  // The command scope counts only for calls whose rules name it.
  EXPECT_FALSE(open_url(*authority, "ftp://example.com/"));
  // scope_key ties this rule to the list that authority_with stored under 1. Reading the scope
  // with the rule adds the ftp entry, and the URL refused just above is opened.
  const CommandRule rule{.origin = LocalPages{}, .windows = {}, .webviews = {}, .scope_key = 1};
  EXPECT_EQ(open_url(*authority, "ftp://example.com/", std::nullopt, std::span(&rule, 1)), Decision(std::nullopt));
}

// One bad entry spoils the whole scope: the first entry alone would allow the URL, but the bare
// string beside it fails the conversion, and no entry is used.
TEST(OpenUrl, AScopeThatDoesNotConvertFailsEveryCallUntilItDoes) {
  auto authority = authority_with({{{"url", "https://*"}}, "https://*"});
  // The second round shows that the failure is reported again and does not turn into an empty or
  // partial scope after the first read.
  for (int attempt = 0; attempt < 2; ++attempt) {
    EXPECT_EQ(open_url(*authority, "https://example.com/").error(),
              "error deserializing scope: data did not match any variant of untagged enum EntryRaw");
  }
  // Here the URL part is well formed and only the program rule has the wrong type, so the error
  // names Application instead of EntryRaw.
  auto bad_program = authority_with({{{"url", "https://*"}, {"app", 1}}});
  EXPECT_EQ(open_url(*bad_program, "https://example.com/").error(),
            "error deserializing scope: data did not match any variant of untagged enum Application");
}

TEST(OpenPath, TheShippedScopeHasNoPathEntriesAndRefusesEveryPath) {
  auto authority = build_builtin_authority();
  ASSERT_TRUE(authority) << authority.error();
  // The first star opens the expected result and the second the owning pointer inside it. The
  // authority must have been checked before this.
  auto scope = read_opener_scope(**authority, {}, no_variables);
  ASSERT_TRUE(scope) << scope.error();
  EXPECT_EQ(authorize_open_path(*scope, "/tmp/report.pdf", std::nullopt).error(),
            "Not allowed to open path /tmp/report.pdf");
  EXPECT_EQ(authorize_open_path(*scope, "/tmp/report.pdf", "evince").error(),
            "Not allowed to open path /tmp/report.pdf with evince");
}

TEST(OpenPath, PathEntriesMakeAFileSystemScopeWhereDenialsWin) {
  auto authority = authority_with(
      {{{"path", "/srv/docs/*"}},
       {{"path", "/srv/shared/**"}, {"app", "evince"}},
       {{"url", "https://*"}, {"app", true}}},
      {{{"path", "/srv/docs/secret*"}}});
  // The scope is read once and used for every case, since deciding on a path needs just the
  // converted scope and not the authority.
  auto scope = read_opener_scope(*authority, {}, no_variables);
  ASSERT_TRUE(scope) << scope.error();
  struct Case {
    std::string path;
    std::optional<std::string> with;
    bool allowed;
  };
  const Case cases[] = {
      {"/srv/docs/a.pdf", std::nullopt, true},
      {"/srv/docs/a.pdf", "inAppBrowser", false},
      // Any allow path entry's program rule will do, not only the matching one's.
      {"/srv/docs/a.pdf", "evince", true},
      {"/srv/docs/sub/a.pdf", std::nullopt, false},
      {"/srv/shared/deep/down/a.pdf", std::nullopt, true},
      {"/srv/docs/secret.pdf", std::nullopt, false},
      {"/srv/docs/../secret/a.pdf", std::nullopt, false},
      {"/srv/docs/./a.pdf", std::nullopt, true},
      {"srv/docs/a.pdf", std::nullopt, false},
      {"-srv/docs/a.pdf", std::nullopt, false},
      {"/srv/docs", std::nullopt, false},
  };
  for (const Case& c : cases) {
    auto decided = authorize_open_path(*scope, c.path, c.with);
    // Only the outcome is compared here; the message names path and program because several cases
    // share a path.
    EXPECT_EQ(decided.has_value(), c.allowed) << c.path << " with " << c.with.value_or("(none)");
  }
  // Adds what the loop leaves out: an allowed program is handed back by name in the result.
  EXPECT_EQ(authorize_open_path(*scope, "/srv/docs/a.pdf", "evince"), Decision("evince"));
}

}  // namespace
}  // namespace nuvri
