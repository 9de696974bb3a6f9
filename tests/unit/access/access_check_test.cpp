/*
 * Tests how a page's command is admitted or refused, at three levels. The fixture runs
 * check_access against the built-in authority, which is built once for the suite and then only
 * queried. The FindRules and CreateAuthority tests use small tables put together by the helpers in
 * the middle, so each expected rule count can be worked out from the rules in the test itself. The
 * last test covers the splitting of command names and needs no authority.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <string>

#include "access/access_check.h"
#include "access/builtin_access.h"
#include "access/command_name.h"

namespace nuvri {
namespace {

// The text must be a valid URL, since the result is dereferenced either way. EXPECT is used
// because ASSERT cannot appear in a function that returns a value.
Url url(std::string_view text) {
  auto parsed = Url::parse(text);
  EXPECT_TRUE(parsed) << text;
  return *parsed;
}

const std::string local_page = "shell://localhost";
const std::string remote_page = "https://app.quillmark.example";

class BuiltinAccessCheck : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    auto built = build_builtin_authority();
    ASSERT_TRUE(built) << built.error();
    authority = std::move(*built);
  }

  // The window label reaches check_access only through the callback, which is how a case varies
  // it; the argument before it stays "main" throughout.
  static std::expected<std::vector<CommandRule>, std::string> check(std::string_view command,
                                                                    const std::string& caller,
                                                                    std::string window = "main") {
    return check_access(*authority, command, url(caller), LocalityBase{}, "main", [&] { return window; });
  }

  static std::unique_ptr<AccessAuthority> authority;
};
std::unique_ptr<AccessAuthority> BuiltinAccessCheck::authority;

TEST_F(BuiltinAccessCheck, DecidesLikeTheShippedTable) {
  // An allowed case with 0 rules was admitted without any table rule, as "greet" is from a local
  // page. "plugin:window|title" from "main" instead returns the 1 rule that matched.
  struct Case {
    const char* command;
    const std::string& caller;
    const char* window;
    std::size_t rules;  // when allowed
    bool allowed;
  };
  // Neighbouring rows differ in one respect. "Main" and "main2" show that labels match whole and
  // by case; the "|extra" and trailing-space rows show the same for command names. The channel
  // fetch passes from either origin and any window listed here, but only under its exact name.
  const Case cases[] = {
      {"plugin:window|title", local_page, "main", 1, true},
      {"plugin:window|title", local_page, "Main", 0, false},
      {"plugin:window|title", local_page, "main2", 0, false},
      {"plugin:window|title", remote_page, "main", 0, false},
      {"plugin:window|set_title", local_page, "main", 0, false},  // not in the table
      {"plugin:opener|open_path", local_page, "main", 0, false},
      {"plugin:opener|open_url", local_page, "main", 1, true},
      {"plugin:Window|title", local_page, "main", 0, false},
      {"plugin:window|Title", local_page, "main", 0, false},
      {"plugin:window|title|extra", local_page, "main", 0, false},
      {"plugin:window|title ", local_page, "main", 0, false},
      {"plugin:tray|new", local_page, "main", 1, true},  // passes; no tray service runs
      {"plugin:nothing|here", local_page, "main", 0, false},
      {"plugin:window", local_page, "main", 0, false},
      {"greet", local_page, "main", 0, true},     // application command: unchecked for local pages
      {"greet", local_page, "other", 0, true},
      {"greet", remote_page, "main", 0, false},   // ... but checked for remote ones
      {"unknown", local_page, "main", 0, true},   // left for the handler to refuse
      {"plugin:__SHELL_CHANNEL__|fetch", remote_page, "main", 0, true},
      {"plugin:__SHELL_CHANNEL__|fetch", local_page, "other", 0, true},
      {"plugin:__SHELL_CHANNEL__|fetch|x", remote_page, "main", 0, false},
      {"plugin:__shell_channel__|fetch", remote_page, "main", 0, false},
  };
  for (const Case& c : cases) {
    const auto result = check(c.command, c.caller, c.window);
    // Names the row in a failure message; the ASSERTs below end the whole test at the first
    // mismatch, so the message must tell which row it was.
    SCOPED_TRACE(std::string(c.command) + " from " + c.caller + " in " + c.window);
    if (c.allowed) {
      ASSERT_TRUE(result) << result.error();
      EXPECT_EQ(result->size(), c.rules);
    } else {
      ASSERT_FALSE(result);
      // The message repeats the command exactly as sent, so the row with a trailing space expects
      // two spaces before "not".
      EXPECT_EQ(result.error(), "Command " + std::string(c.command) + " not allowed by ACL");
    }
  }
}

TEST_F(BuiltinAccessCheck, JudgesEachCallByItsCurrentUrl) {
  // A page that navigated from the local scheme to the service host.
  EXPECT_TRUE(check("plugin:window|title", "shell://localhost/index.html"));
  // The check after this one repeats the first, so a refusal remembered for the command would show
  // up there, just as a remembered permission would show up here.
  EXPECT_FALSE(check("plugin:window|title", "https://app.quillmark.example/login"));
  EXPECT_TRUE(check("plugin:window|title", "shell://localhost/index.html"));
}

TEST_F(BuiltinAccessCheck, ReadsTheWindowLabelUnderTheAuthorityLock) {
  // Declared outside the callback on purpose: the future of std::async waits for its task when
  // destroyed. Inside the callback that wait would be for a thread that needs the lock the
  // callback is running under, and neither would finish.
  std::future<bool> contender;
  const auto result = check_access(*authority, "plugin:window|title", url(local_page), LocalityBase{}, "main", [&] {
    contender = std::async(std::launch::async, [] { return authority->checks_app_commands(); });
    // The authority is held, so the other thread cannot get through yet. The
    // window is long enough for it to have run on a busy machine had it not
    // been held up.
    EXPECT_EQ(contender.wait_for(std::chrono::milliseconds(500)), std::future_status::timeout);
    return std::string("main");
  });
  EXPECT_TRUE(result);
  // The lock is free once check_access has returned, so get() completes. False is the built-in
  // setting, which is why "greet" from a local page passes unchecked above.
  EXPECT_FALSE(contender.get());
}

RuleTable table(std::string command, std::vector<CommandRule> rules) {
  RuleTable result;
  result.emplace(std::move(command), std::move(rules));
  return result;
}

GlobPattern glob(std::string_view text) { return *GlobPattern::compile(text); }

// With no web view patterns a rule admits on its windows alone; an empty list does not match every
// web view.
CommandRule local_rule(std::vector<GlobPattern> windows, std::vector<GlobPattern> webviews = {}) {
  return {LocalPages{}, std::move(windows), std::move(webviews), std::nullopt};
}

// The window pattern "*" matches any label, which leaves the caller's origin as the only thing
// that decides.
CommandRule remote_rule(std::string_view pattern) {
  return {RemotePages{*UrlPattern::parse(pattern)}, {glob("*")}, {}, std::nullopt};
}

// Command scopes and global scopes stay empty, so rules passed here must not carry a scope key;
// create_authority would reject them.
std::unique_ptr<AccessAuthority> make(RuleTable allowed, RuleTable denied = {}) {
  auto created = create_authority({}, std::move(allowed), std::move(denied), {}, {}, false);
  EXPECT_TRUE(created) << created.error();
  return std::move(*created);
}

TEST(FindRules, MatchesOriginsAndLabels) {
  // Window "main" with web view "v" matches the first and third rules, giving 2. Window "other"
  // with "panel-1" matches only the first, through its web view pattern, and "mine" only the
  // third, so "m*" is at the front.
  const auto authority = make(table("plugin:x|y", {local_rule({glob("main")}, {glob("panel-*")}),
                                                   remote_rule("https://*.example.com/*"),
                                                   local_rule({glob("m*")})}));
  const CallerOrigin local = LocalCaller{};
  const CallerOrigin remote = RemoteCaller{url("https://a.example.com/p")};
  const CallerOrigin other_remote = RemoteCaller{url("https://example.org/")};

  // Rules come back in table order; each admits on its window or its web view pattern.
  EXPECT_EQ(authority->find_rules("plugin:x|y", "main", "v", local).size(), 2U);
  EXPECT_EQ(authority->find_rules("plugin:x|y", "other", "panel-1", local).size(), 1U);
  EXPECT_EQ(authority->find_rules("plugin:x|y", "mine", "v", local).front().windows.front().source(), "m*");
  EXPECT_TRUE(authority->find_rules("plugin:x|y", "other", "v", local).empty());
  EXPECT_EQ(authority->find_rules("plugin:x|y", "any", "v", remote).size(), 1U);
  EXPECT_TRUE(authority->find_rules("plugin:x|y", "main", "v", other_remote).empty());
  // A command without an entry in the table gives an empty list, the same as one whose rules do
  // not match.
  EXPECT_TRUE(authority->find_rules("plugin:x|z", "main", "v", local).empty());
}

TEST(FindRules, DenialsWinByOriginAlone) {
  const CallerOrigin local = LocalCaller{};
  const CallerOrigin remote = RemoteCaller{url("https://a.example.com/")};
  {
    // The denied rule's labels do not matter.
    const auto authority = make(table("plugin:x|y", {local_rule({glob("*")})}),
                                table("plugin:x|y", {local_rule({glob("nowhere")})}));
    // The denial names only the window "nowhere", yet it removes the "*" permission for "main",
    // because the local origin alone makes it apply.
    EXPECT_TRUE(authority->find_rules("plugin:x|y", "main", "main", local).empty());
  }
  {
    const auto authority = make(table("plugin:x|y", {local_rule({glob("*")}), remote_rule("https://*")}),
                                table("plugin:x|y", {remote_rule("https://*")}));
    // The remote denial does not touch the local caller, who keeps the one local rule. The remote
    // caller loses a permission with the very same pattern.
    EXPECT_EQ(authority->find_rules("plugin:x|y", "main", "main", local).size(), 1U);
    EXPECT_TRUE(authority->find_rules("plugin:x|y", "main", "main", remote).empty());
  }
}

TEST(CreateAuthority, RejectsTablesThatBreakTheInvariants) {
  auto empty_list = create_authority({}, table("plugin:x|y", {}), {}, {}, {}, false);
  ASSERT_FALSE(empty_list);
  EXPECT_NE(empty_list.error().find("plugin:x|y"), std::string::npos);

  // Copied into both tables below, so the two attempts differ only in whether key 7 has an entry
  // in the scope table.
  CommandRule scoped = local_rule({glob("main")});
  scoped.scope_key = 7;
  auto missing_scope = create_authority({}, table("plugin:x|y", {scoped}), {}, {}, {}, false);
  ASSERT_FALSE(missing_scope);
  EXPECT_NE(missing_scope.error().find('7'), std::string::npos);

  CommandScopeTable scopes;
  scopes.emplace(7, ScopeLists{});
  // The entry for key 7 has empty lists and still satisfies the check: the key has to exist, not
  // to hold anything.
  EXPECT_TRUE(create_authority({}, table("plugin:x|y", {scoped}), {}, std::move(scopes), {}, false));
}

TEST(CommandName, SplitsServiceCommands) {
  struct Case {
    std::string_view name;
    bool service;
    std::string_view service_name;
    std::string_view command;
  };
  // The prefix "plugin:" must match by case and include the colon. The rest is cut at the first
  // bar, and a second bar ends the command, so "window|title|more" gives "window" and "title". The
  // access check is stricter: it refuses such a three-part name, as the table test above shows.
  for (const Case& c : {Case{"plugin:window|title", true, "window", "title"},
                        Case{"plugin:window|title|more", true, "window", "title"},
                        Case{"plugin:window", true, "window", ""},
                        Case{"plugin:|x", true, "", "x"},
                        Case{"plugin:", true, "", ""},
                        Case{"greet", false, "", ""},
                        Case{"Plugin:window|title", false, "", ""},
                        Case{"plugin", false, "", ""}}) {
    const auto split = split_service_command(c.name);
    ASSERT_EQ(split.has_value(), c.service) << c.name;
    if (split) {
      EXPECT_EQ(split->service, c.service_name) << c.name;
      EXPECT_EQ(split->command, c.command) << c.name;
    }
  }
}

}  // namespace
}  // namespace nuvri
