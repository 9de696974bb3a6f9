// Opening URLs from pages in the real web view: what reaches the launcher,
// what the scope and the access check refuse, and how a named program's
// failure reads.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "access/access_authority.h"
#include "tests/e2e/opener_environment.h"
#include "tests/e2e/opener_page.h"
#include "tests/e2e/shell_harness.h"
#include "tests/support/loopback_server.h"

namespace nuvri::testing {
namespace {

using Json = nlohmann::json;

std::string open_url_call(std::string_view url, std::optional<std::string_view> with = std::nullopt) {
  std::string call = "__SHELL_PLUGIN_OPENER__.openUrl(" + js_string(url);
  if (with) call += ", " + js_string(*with);
  return call + ")";
}

// The shipped tables, with the opener's global scope widened to every URL
// and any program, so that hostile targets and named programs get as far as
// the launcher.
HarnessOptions open_everything() {
  return {.add_services = {}, .adjust_context = [](AppContext& context) {
            const AccessAuthority& shipped = *context.authority;
            GlobalScopeTable global = shipped.global_scopes();
            global["opener"] = ScopeLists{
                {ScopeItem::map({{"url", ScopeItem::text("*")}, {"app", ScopeItem::boolean(true)}})}, {}};
            auto widened = create_authority(shipped.catalogue(), shipped.allowed(), shipped.denied(),
                                            shipped.command_scopes(), std::move(global), false);
            if (!widened) throw std::runtime_error(widened.error());
            context.authority = std::move(*widened);
          }};
}

class OpenerLaunch : public ::testing::Test {
 protected:
  void SetUp() override { env.clear_launches(); }

  // The launches once one more, for a URL the shipped scope allows from the
  // local page, has been recorded; it starts after every earlier call was
  // answered, so a launcher that one of those started has had a launch's
  // time to be recorded as well.
  std::vector<RecordedLaunch> launches_after_a_later_launch(ShellHarness& harness) {
    const std::size_t before = env.launches().size();
    EXPECT_EQ(settle(harness, open_url_call(kMarkerUrl)), resolved("undefined"));
    auto launches = env.wait_for_launches(before + 1);
    EXPECT_FALSE(launches.empty());
    if (!launches.empty()) {
      EXPECT_EQ(launches.back().args, std::vector<std::string>{kMarkerUrl});
    }
    if (!launches.empty()) launches.pop_back();
    return launches;
  }

  static constexpr const char* kMarkerUrl = "https://example.com/later";
  OpenerEnvironment& env = OpenerEnvironment::get();
};

TEST_F(OpenerLaunch, ALocalPageHandsEachAllowedKindToTheDefaultApplicationAlone) {
  ShellHarness harness("shell://localhost/", with_opener());
  ASSERT_TRUE(harness.wait_loaded("shell://localhost/"));
  for (const std::string url : {"https://example.com/path?q=1#top", "mailto:ada@example.com", "tel:+441234567890"}) {
    env.clear_launches();
    EXPECT_EQ(settle(harness, open_url_call(url)), resolved("undefined")) << url;
    const auto launches = env.wait_for_launches(1);
    ASSERT_EQ(launches.size(), 1U) << url;
    EXPECT_EQ(launches[0].program, "xdg-open");
    EXPECT_EQ(launches[0].args, std::vector<std::string>{url});
    // Detached: the launcher is not the shell's child, so nothing waits on it.
    EXPECT_NE(launches[0].parent, getpid());
  }
}

TEST_F(OpenerLaunch, TheScopeRefusesOtherUrlsAndProgramsBeforeAnythingRuns) {
  ShellHarness harness("shell://localhost/", with_opener());
  ASSERT_TRUE(harness.wait_loaded("shell://localhost/"));
  struct Case {
    std::string url;
    std::optional<std::string> with;
    std::string refusal;
  };
  const Case cases[] = {
      {"ftp://example.com/file", std::nullopt, "Not allowed to open url ftp://example.com/file"},
      {"HTTPS://EXAMPLE.COM/", std::nullopt, "Not allowed to open url HTTPS://EXAMPLE.COM/"},
      {"https://example.com/", "record-open", "Not allowed to open url https://example.com/ with record-open"},
      {"https://example.com/", "inAppBrowser", "Not allowed to open url https://example.com/ with inAppBrowser"},
  };
  for (const Case& c : cases) EXPECT_EQ(settle(harness, open_url_call(c.url, c.with)), rejected(c.refusal));
  // Arguments are read by key, with the generic texts.
  EXPECT_EQ(settle(harness, "__SHELL_INTERNALS__.invoke('plugin:opener|open_url', {})"),
            rejected("command open_url missing required key url"));
  EXPECT_EQ(settle(harness, "__SHELL_INTERNALS__.invoke('plugin:opener|open_url', {url: 'https://x/', with: 7})"),
            rejected("invalid args `with` for command `open_url`: "
                     "invalid type: integer `7`, expected a borrowed string"));
  EXPECT_TRUE(launches_after_a_later_launch(harness).empty());
}

TEST_F(OpenerLaunch, HostileTargetsReachTheLauncherAsOneUnchangedArgument) {
  ShellHarness harness("shell://localhost/", with_opener(open_everything()));
  ASSERT_TRUE(harness.wait_loaded("shell://localhost/"));
  const std::string pwned = (env.root() / "pwned").string();
  const std::string quoted = "https://example.com/a b?q='x'&r=\"y\";$(touch " + pwned + ")`touch " + pwned + "`";
  const std::string dashed = "--x=$(touch " + pwned + ") 'a b' \"c\"";
  struct Case {
    std::string target;
    std::optional<std::string> with;
    std::vector<std::string> args;
  };
  // A target that starts with "-" follows an end-of-options marker.
  const Case cases[] = {
      {quoted, std::nullopt, {quoted}},
      {dashed, std::nullopt, {"--", dashed}},
      {quoted, "record-open", {quoted}},
      {dashed, "record-open", {"--", dashed}},
      // Dropped after the scope check: the default application gets it.
      {quoted, "inAppBrowser", {quoted}},
  };
  for (const Case& c : cases) {
    env.clear_launches();
    EXPECT_EQ(settle(harness, open_url_call(c.target, c.with)), resolved("undefined")) << c.target;
    const auto launches = env.wait_for_launches(1);
    ASSERT_EQ(launches.size(), 1U) << c.target;
    EXPECT_EQ(launches[0].program, c.with == "record-open" ? "record-open" : "xdg-open");
    EXPECT_EQ(launches[0].args, c.args);
  }
  EXPECT_EQ(launches_after_a_later_launch(harness).size(), 1U);
  EXPECT_FALSE(std::filesystem::exists(pwned));
}

TEST_F(OpenerLaunch, ANamedProgramIsWaitedForAndItsFailureQuotesTheCommandLine) {
  ShellHarness harness("shell://localhost/", with_opener(open_everything()));
  ASSERT_TRUE(harness.wait_loaded("shell://localhost/"));
  // Waited for: its record is there once the promise settles.
  EXPECT_EQ(settle(harness, open_url_call("https://example.com/", "record-open")), resolved("undefined"));
  EXPECT_EQ(env.launches().size(), 1U);

  const std::string fail3 = (env.bin() / "fail3").string();
  EXPECT_EQ(settle(harness, open_url_call("https://example.com/a b", "fail3")),
            rejected("Launcher \"" + fail3 + "\" \"https://example.com/a b\" failed with "
                     "ExitStatus(unix_wait_status(768))"));
  EXPECT_EQ(settle(harness, open_url_call("https://example.com/", "no-such-program")),
            rejected("cannot find the program \"no-such-program\" on PATH"));
}

TEST_F(OpenerLaunch, TheAccessCheckRefusesOpenPathEverywhereAndOpenUrlOnTheRemotePage) {
  {
    ShellHarness harness("shell://localhost/", with_opener());
    ASSERT_TRUE(harness.wait_loaded("shell://localhost/"));
    EXPECT_EQ(settle(harness, "__SHELL_PLUGIN_OPENER__.openPath('/tmp')"),
              rejected("Command plugin:opener|open_path not allowed by ACL"));
  }
  {
    LoopbackServer server;
    server.serve("/login", "<!doctype html><title>login</title>");
    ShellHarness harness(server.origin() + "/login", with_opener());
    ASSERT_TRUE(harness.wait_loaded(server.origin() + "/login"));
    EXPECT_EQ(settle(harness, open_url_call("https://example.com/")),
              rejected("Command plugin:opener|open_url not allowed by ACL"));
    EXPECT_EQ(settle(harness, "__SHELL_PLUGIN_OPENER__.revealItemInDir('/tmp')"),
              rejected("Command plugin:opener|reveal_item_in_dir not allowed by ACL"));
  }
  ShellHarness local("shell://localhost/", with_opener());
  ASSERT_TRUE(local.wait_loaded("shell://localhost/"));
  EXPECT_TRUE(launches_after_a_later_launch(local).empty());
}

}  // namespace
}  // namespace nuvri::testing
