// The authority is shared by page calls on the main thread and services on
// the task pool: checks and scope lookups from many threads at once must
// give each caller the single-threaded answer, convert a scope only once,
// and read window labels only while the authority is held.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "access/access_check.h"
#include "access/builtin_access.h"

namespace nuvri {
namespace {

// The converted form of one opener scope item, `{"url": ...}`. Its type is also the entry type the
// authority converts to, so all threads ask for the same conversion.
struct UrlEntry {
  std::string url;
};

// Eight threads run 300 rounds each against one authority. They only count deviations in atomics,
// and the main thread asserts on the totals after the join.
TEST(AuthorityThreads, ConcurrentChecksAndScopeLookupsAgreeAndConvertOnce) {
  auto built = build_builtin_authority();
  ASSERT_TRUE(built) << built.error();
  AccessAuthority& authority = **built;
  const Url local = *Url::parse("shell://localhost/index.html");
  const Url remote = *Url::parse("https://app.quillmark.example/login");

  std::atomic<int> conversions{0};
  // Runs once for each scope item converted, so the final count tells a reused scope from a
  // repeated conversion. `at("url")` throws on an item without that key; the opener's items all
  // have it.
  const ScopeConverter<UrlEntry> convert = [&conversions](const nlohmann::json& value) {
    conversions.fetch_add(1);
    return std::expected<UrlEntry, std::string>(UrlEntry{value.at("url").get<std::string>()});
  };
  std::atomic<int> label_readers{0};
  std::atomic<bool> overlapped{false};
  std::atomic<int> wrong{0};

  constexpr int kThreads = 8;
  constexpr int kRounds = 300;
  {
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
      threads.emplace_back([&, t] {
        // Half the threads report the label "main", which the built-in grant names, and half
        // report "other". Allowed and refused checks therefore interleave on the same command.
        const bool in_main = t % 2 == 0;
        const auto read_label = [&] {
          // `fetch_add` returns the value before the addition, so anything but 0 means another
          // thread is between its own add and subtract. The yield widens that interval, making an
          // overlap likelier to show.
          if (label_readers.fetch_add(1) != 0) overlapped = true;
          std::this_thread::yield();
          label_readers.fetch_sub(1);
          return std::string(in_main ? "main" : "other");
        };
        for (int round = 0; round < kRounds; ++round) {
          const auto local_call =
              check_access(authority, "plugin:window|title", local, LocalityBase{}, "main", read_label);
          const auto remote_call =
              check_access(authority, "plugin:window|title", remote, LocalityBase{}, "main", read_label);
          const auto greet = check_access(authority, "greet", remote, LocalityBase{}, "main", read_label);
          // The built-in rules cover local pages only. The local call must succeed exactly for the
          // "main" threads, and both remote calls must be refused for every thread.
          if (local_call.has_value() != in_main || remote_call || greet) wrong.fetch_add(1);
          if (!greet && greet.error() != "Command greet not allowed by ACL") wrong.fetch_add(1);

          const auto scope = authority.service_scope("opener", convert);
          if (!scope || scope->allow.size() != 4 || scope->allow.front().url != "mailto:*") wrong.fetch_add(1);
          // A refused call has no rules, so it looks up the scopes of an empty list. The built-in
          // rules carry no scope key either; both kinds must give an empty result and add nothing
          // to `conversions`.
          const std::vector<CommandRule> rules = local_call ? *local_call : std::vector<CommandRule>{};
          const auto command_scope = authority.rule_scopes(std::span<const CommandRule>(rules), convert);
          if (!command_scope || !command_scope->allow.empty()) wrong.fetch_add(1);
        }
      });
    }
    // Joining first makes the totals final, and keeps the locals captured by reference alive until
    // the last thread has ended.
    for (auto& thread : threads) thread.join();
  }
  EXPECT_EQ(wrong.load(), 0);
  EXPECT_FALSE(overlapped.load()) << "two checks read a window label at the same time";
  // With 8 threads of 300 rounds there are 2400 lookups of a four-entry scope. Converting at each
  // lookup would count 9600.
  EXPECT_EQ(conversions.load(), 4) << "the opener's four entries are converted once, by one thread";
}

}  // namespace
}  // namespace nuvri
