/*
 * Tests how the authority turns stored scope items into a caller's own entry type, and when it
 * reuses the result. `service_scope` serves the global scope of a service, and `rule_scopes` joins
 * the scopes that a list of rules points to by key. Both take a converter; the counting one here
 * shows whether a call did the work or used the cache. Successful conversions are kept, failed
 * ones are not, so a later call can succeed.
 */
#include <gtest/gtest.h>

#include <string>

#include "access/access_authority.h"
#include "access/builtin_access.h"

namespace nuvri {
namespace {

struct UrlEntry {
  std::string url;
  // Lets the tests compare whole lists of entries from two lookups.
  friend bool operator==(const UrlEntry&, const UrlEntry&) = default;
};

struct CountingConverter {
  int calls = 0;
  std::string fail_on;  // a value whose conversion fails, until cleared

  ScopeConverter<UrlEntry> converter() {
    // The lambda captures `this`, so the counter must outlive the converter and stay where it is.
    // In return, a test can change `fail_on` or reset `calls` after the converter has been made.
    return [this](const nlohmann::json& json) -> std::expected<UrlEntry, std::string> {
      // Counted before the checks, so a conversion that fails is included.
      ++calls;
      if (!json.is_object() || !json.contains("url")) return std::unexpected(std::string("missing field `url`"));
      std::string value = json.at("url").get<std::string>();
      if (!fail_on.empty() && value == fail_on) return std::unexpected("cannot read " + value);
      return UrlEntry{std::move(value)};
    };
  }
};

std::vector<std::string> urls(const std::vector<UrlEntry>& entries) {
  std::vector<std::string> result;
  for (const UrlEntry& entry : entries) result.push_back(entry.url);
  return result;
}

ScopeItem url_item(std::string url) { return ScopeItem::map({{"url", ScopeItem::text(std::move(url))}}); }

TEST(ServiceScope, ConvertsTheOpenerScopeOnce) {
  auto authority = build_builtin_authority();
  ASSERT_TRUE(authority) << authority.error();
  CountingConverter counter;
  const auto convert = counter.converter();

  auto first = (*authority)->service_scope("opener", convert);
  ASSERT_TRUE(first) << first.error();
  EXPECT_EQ(urls(first->allow), (std::vector<std::string>{"mailto:*", "tel:*", "http://*", "https://*"}));
  EXPECT_TRUE(first->deny.empty());
  EXPECT_EQ(counter.calls, 4);

  auto second = (*authority)->service_scope("opener", convert);
  ASSERT_TRUE(second);
  EXPECT_EQ(second->allow, first->allow);
  // Still 4: the second lookup returned equal lists without converting anything.
  EXPECT_EQ(counter.calls, 4);

  // A service without a global scope, the application's included, gets two empty lists.
  for (std::string_view service : {std::string_view("window"), kAppAclService}) {
    auto none = (*authority)->service_scope(service, convert);
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->allow.empty() && none->deny.empty());
  }
}

TEST(ServiceScope, FailedConversionReportsAndIsRetried) {
  auto authority = build_builtin_authority();
  ASSERT_TRUE(authority);
  CountingConverter counter;
  // The third of the four values, so two have already been converted when the failure comes.
  counter.fail_on = "http://*";
  const auto convert = counter.converter();

  auto failed = (*authority)->service_scope("opener", convert);
  ASSERT_FALSE(failed);
  EXPECT_EQ(failed.error(), "error deserializing scope: cannot read http://*");

  counter.fail_on.clear();
  // After the reset, a count of 4 means the whole list was converted again. The two values that
  // succeeded before the failure were not kept.
  counter.calls = 0;
  auto retried = (*authority)->service_scope("opener", convert);
  ASSERT_TRUE(retried) << retried.error();
  EXPECT_EQ(retried->allow.size(), 4U);
  EXPECT_EQ(counter.calls, 4);
}

TEST(ServiceScope, ServicesSharingAnEntryTypeKeepTheirOwnScopes) {
  GlobalScopeTable global;
  // Both services are read as `UrlEntry`, so a cache keyed by entry type alone would return the
  // scope of "a" for "b".
  global.emplace("a", ScopeLists{{url_item("https://a/*")}, {}});
  global.emplace("b", ScopeLists{{url_item("https://b/*")}, {url_item("https://b/private")}});
  auto authority = create_authority({}, {}, {}, {}, std::move(global), false);
  ASSERT_TRUE(authority);
  CountingConverter counter;
  const auto convert = counter.converter();

  auto a = (*authority)->service_scope("a", convert);
  auto b = (*authority)->service_scope("b", convert);
  ASSERT_TRUE(a && b);
  EXPECT_EQ(urls(a->allow), std::vector<std::string>{"https://a/*"});
  EXPECT_EQ(urls(b->allow), std::vector<std::string>{"https://b/*"});
  EXPECT_EQ(urls(b->deny), std::vector<std::string>{"https://b/private"});

  // A second entry type converts afresh.
  int text_calls = 0;
  // The scope of "a" is already cached as `UrlEntry`. Asking for strings must run this converter
  // instead of reusing that result, so the cache depends on the type as well as the service.
  const ScopeConverter<std::string> as_text = [&](const nlohmann::json& json) -> std::expected<std::string, std::string> {
    ++text_calls;
    return json.dump();
  };
  auto text = (*authority)->service_scope("a", as_text);
  ASSERT_TRUE(text);
  EXPECT_EQ(text->allow, std::vector<std::string>{R"({"url":"https://a/*"})"});
  EXPECT_EQ(text_calls, 1);
}

class RuleScopes : public ::testing::Test {
 protected:
  // Two command scopes: key 0 with one allowed and one denied value, key 1 with two allowed ones.
  // That makes four conversions when both are read.
  void SetUp() override {
    CommandScopeTable scopes;
    scopes.emplace(0, ScopeLists{{url_item("one")}, {url_item("not-one")}});
    scopes.emplace(1, ScopeLists{{url_item("two"), url_item("three")}, {}});
    auto created = create_authority({}, {}, {}, std::move(scopes), {}, false);
    ASSERT_TRUE(created) << created.error();
    authority = std::move(*created);
  }

  // Only the key matters to `rule_scopes` in these tests, so windows and webviews stay empty. A
  // null key makes a rule without a scope.
  static CommandRule rule(std::optional<std::uint64_t> key) { return {LocalPages{}, {}, {}, key}; }

  std::unique_ptr<AccessAuthority> authority;
  CountingConverter counter;
};

TEST_F(RuleScopes, CollectsTheScopesOfTheRulesInRuleOrder) {
  const auto convert = counter.converter();
  // Key 1 comes before key 0, so the result must start with "two" and "three". The rule without a
  // key between them adds nothing.
  const std::vector<CommandRule> rules{rule(1), rule(std::nullopt), rule(0)};
  auto scopes = authority->rule_scopes<UrlEntry>(rules, convert);
  ASSERT_TRUE(scopes) << scopes.error();
  EXPECT_EQ(urls(scopes->allow), (std::vector<std::string>{"two", "three", "one"}));
  EXPECT_EQ(urls(scopes->deny), std::vector<std::string>{"not-one"});
  EXPECT_EQ(counter.calls, 4);

  auto again = authority->rule_scopes<UrlEntry>(rules, convert);
  ASSERT_TRUE(again);
  EXPECT_EQ(again->allow, scopes->allow);
  EXPECT_EQ(counter.calls, 4);

  // No rules, and rules without keys, both give empty lists and succeed.
  for (const std::vector<CommandRule>& none : {std::vector<CommandRule>{}, std::vector{rule(std::nullopt)}}) {
    auto empty = authority->rule_scopes<UrlEntry>(none, convert);
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->allow.empty() && empty->deny.empty());
  }
  EXPECT_EQ(counter.calls, 4);
}

TEST_F(RuleScopes, FailureCachesNothing) {
  counter.fail_on = "three";
  const auto convert = counter.converter();
  // Key 0 comes first, so its two values are converted before "three" fails under key 1. The
  // failure discards the joined result, though not the finished scope of key 0.
  const std::vector<CommandRule> rules{rule(0), rule(1)};
  auto failed = authority->rule_scopes<UrlEntry>(rules, convert);
  ASSERT_FALSE(failed);
  EXPECT_EQ(failed.error(), "error deserializing scope: cannot read three");

  counter.fail_on.clear();
  counter.calls = 0;
  auto retried = authority->rule_scopes<UrlEntry>(rules, convert);
  ASSERT_TRUE(retried) << retried.error();
  EXPECT_EQ(urls(retried->allow), (std::vector<std::string>{"one", "two", "three"}));
  // Key 0 converted fine the first time and stays cached; only key 1 is redone.
  EXPECT_EQ(counter.calls, 2);

  // A key that is not in the table is an error, not an empty scope: returning empty lists would
  // hide that a rule's restrictions were lost.
  const std::vector<CommandRule> unknown{rule(9)};
  EXPECT_FALSE(authority->rule_scopes<UrlEntry>(unknown, convert));
}

}  // namespace
}  // namespace nuvri
