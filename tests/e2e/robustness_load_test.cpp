// The shell under load and faults, in the real engine: a page's burst of
// calls all settles; replies that outlive their page only warn; the web
// process dying mid-burst costs the page, not the shell; and a remote page
// flooding both transports with malformed input leaves the shell answering
// and its memory flat.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>
#if defined(__APPLE__)
#include <mach/mach.h>
#endif

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/testing/probe.h"
#include "tests/e2e/bridge_fixture.h"
#include "tests/e2e/robustness_support.h"
#include "tests/support/loopback_server.h"
#include "tests/unit/web/assets/assets_fixture.h"

namespace nuvri::testing {
namespace {

using nlohmann::json;
using namespace std::chrono_literals;

constexpr std::string_view kGreetingJs = "\"Hello, \" + name + \"! You've been greeted from C++!\"";

TEST(RobustnessLoad, TenThousandConcurrentInvokesAllSettleWithTheirOwnResult) {
  ShellHarness harness("shell://localhost/");
  ASSERT_TRUE(harness.wait_loaded("shell://localhost/"));
  const json result = harness.eval(std::string(R"js(
    const count = 10000;
    const names = Array.from({length: count}, (_, i) => 'caller-' + i + '-\u00e9');
    const settled = await Promise.allSettled(names.map((name) => window.__SHELL_INTERNALS__.invoke('greet', {name})));
    const wrong = [];
    settled.forEach((s, i) => {
      const name = names[i];
      if (s.status !== 'fulfilled' || s.value !== )js") + std::string(kGreetingJs) + R"js() wrong.push(i);
    });
    return {settled: settled.length, wrong: wrong.slice(0, 10), left: window.__SHELL_INTERNALS__.callbacks.size};
  )js", 300s);
  EXPECT_EQ(result, (json{{"settled", 10000}, {"wrong", json::array()}, {"left", 0}}));
}

// "plugin:late|hold" keeps its reply until the test hands it out; the ids of
// the callbacks it holds are kept beside.
struct HeldReplies {
  std::mutex mutex;
  std::vector<Reply> replies;
  std::set<std::uint32_t> callback_ids;

  std::size_t size() {
    std::scoped_lock lock(mutex);
    return replies.size();
  }
  // Answers every held call from another thread, as a task would.
  void answer_from_another_thread() {
    std::vector<Reply> taken;
    {
      std::scoped_lock lock(mutex);
      taken = std::move(replies);
      replies.clear();
    }
    std::thread([taken = std::move(taken)]() mutable {
      for (Reply& reply : taken) reply(BridgeReply::ok("late"));
    }).join();
  }
};

// A local page whose policy forbids connections to other origins: its calls
// travel by message posting, whose replies are scripts run in whatever page
// is there when they arrive.
constexpr std::string_view kPostingPage =
    "<!doctype html><html><head><meta http-equiv=\"Content-Security-Policy\" content=\"connect-src 'self'\">"
    "<title>posting</title></head><body><p>posting</p></body></html>";

HarnessOptions with_held_replies(HeldReplies& held) {
  return {.add_services =
              [&held](ShellBuilder& builder) {
                builder.add_service(std::make_unique<InlineService>("late", [&held](const ServiceCall& call, Reply& reply) {
                  if (call.command != "hold") return false;
                  std::scoped_lock lock(held.mutex);
                  held.callback_ids.insert(call.bridge_call.callback_id);
                  held.replies.push_back(std::move(reply));
                  return true;
                }));
              },
          .adjust_context =
              [](AppContext& context) {
                context.assets = test::table_of(
                    {{"/index.html", test::kPlaceholderPage}, {"/posting.html", std::string(kPostingPage)}});
                admit_from_main(context, {"plugin:late|hold"});
              }};
}

constexpr std::string_view kCaptureWarnings = R"js(
  window.warnings = [];
  const warn = console.warn;
  console.warn = (...args) => { window.warnings.push(args.map(String).join(' ')); warn.apply(console, args); };
  return true;
)js";

// Posted replies belong to the document that made the calls: after a reload
// they are not evaluated at all, so the new page neither runs them nor warns
// about callbacks it never had.
TEST(RobustnessLoad, PostedRepliesThatArriveAfterAReloadAreDroppedQuietly) {
  HeldReplies held;
  ShellHarness harness("shell://localhost/posting.html", with_held_replies(held));
  ASSERT_TRUE(harness.wait_loaded("shell://localhost/posting.html"));
  constexpr int kCalls = 5;
  harness.eval("for (let i = 0; i < " + std::to_string(kCalls) +
               "; i++) window.__SHELL_INTERNALS__.invoke('plugin:late|hold', {i}); return true;");
  ASSERT_TRUE(harness.pump_until([&] { return held.size() == kCalls; }));

  ASSERT_TRUE(replace_page(harness, "shell://localhost/posting.html", [&] { harness.webview().reload(); }));
  ASSERT_EQ(harness.eval(kCaptureWarnings), true);
  held.answer_from_another_thread();

  // The new page's calls are its own and still answered; the stale replies,
  // delivered on the main thread before this one, would have come first.
  EXPECT_EQ(harness.eval("return await window.__SHELL_INTERNALS__.invoke('greet', {name: 'after'});"),
            "Hello, after! You've been greeted from C++!");
  EXPECT_EQ(harness.eval("return window.warnings;"), json::array());
}

TEST(RobustnessLoad, SchemeRepliesThatOutliveTheirPageAreDroppedQuietly) {
  HeldReplies held;
  ShellHarness harness("shell://localhost/", with_held_replies(held));
  ASSERT_TRUE(harness.wait_loaded("shell://localhost/"));
  harness.eval("for (let i = 0; i < 20; i++) window.__SHELL_INTERNALS__.invoke('plugin:late|hold', {i}); return true;");
  ASSERT_TRUE(harness.pump_until([&] { return held.size() == 20; }));

  ASSERT_TRUE(replace_page(harness, "shell://localhost/", [&] { harness.webview().reload(); }));
  // The engine has given up on those requests; answering them must not
  // touch what it freed (the sanitized build of this test reports any such
  // access). The shell's loop hands the answers over in order, so once a
  // later call is answered, the late ones have all been dealt with.
  held.answer_from_another_thread();
  EXPECT_EQ(harness.eval("return await window.__SHELL_INTERNALS__.invoke('greet', {name: 'still'});"),
            "Hello, still! You've been greeted from C++!");
}

TEST(RobustnessFault, TheWebProcessKilledMidBurstReloadsThePageAndTheShellKeepsAnswering) {
  ShellHarness harness("shell://localhost/");
  ASSERT_TRUE(harness.wait_loaded("shell://localhost/"));
  const auto found = platform::testing::engine_content_processes();
  if (!found) GTEST_SKIP() << found.error();
  const std::vector<pid_t>& before = *found;
  ASSERT_FALSE(before.empty()) << "no web process of this process was found";

  // A burst that is still in flight when the process goes; the shell then
  // reloads the page in a fresh web process.
  harness.eval(R"js(
    for (let i = 0; i < 5000; i++) window.__SHELL_INTERNALS__.invoke('greet', {name: 'n' + i});
    return true;
  )js");
  ASSERT_TRUE(replace_page(harness, "shell://localhost/", [&] {
    for (const pid_t pid : before) kill(pid, SIGKILL);
  })) << "the page did not come back";
  for (const pid_t pid : platform::testing::engine_content_processes().value_or(std::vector<pid_t>{})) EXPECT_EQ(std::ranges::count(before, pid), 0) << "a killed process is back";

  const json burst = harness.eval(R"js(
    const names = Array.from({length: 1000}, (_, i) => 'again' + i);
    const results = await Promise.all(names.map((name) => window.__SHELL_INTERNALS__.invoke('greet', {name})));
    return results.filter((r, i) => r !== "Hello, " + names[i] + "! You've been greeted from C++!").length;
  )js", 120s);
  EXPECT_EQ(burst, 0);
}

// This process's resident memory now (not its peak), as each system reports it.
std::size_t resident_kib() {
#if defined(__APPLE__)
  mach_task_basic_info_data_t info{};
  mach_msg_type_number_t count = MACH_TASK_BASIC_INFO_COUNT;
  if (task_info(mach_task_self(), MACH_TASK_BASIC_INFO, reinterpret_cast<task_info_t>(&info), &count) != KERN_SUCCESS) {
    return 0;
  }
  return static_cast<std::size_t>(info.resident_size / 1024);
#else
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) return std::stoul(line.substr(6));
  }
  return 0;
#endif
}

// 10 000 malformed inputs: posted texts of every broken kind and scheme
// requests the endpoint must refuse, in batches so the page itself keeps up.
constexpr std::string_view kFlood = R"js(
  const posted = [
    'not json', '[1, 2]', '"text"', '{}', '{"cmd": 1}', '{"cmd": "greet", "callback": -1, "error": 2}',
    '{"cmd": "greet", "callback": 1, "error": 2, "options": {"headers": {"bad name": "v"}}}',
    '{"cmd": "greet", "callback": 1, "error": 2, "payload": {}, "__SHELL_INVOKE_KEY__": "not-the-key"}',
    '{"cmd": "greet", "callback": 4294967296, "error": 2}', '{' + '['.repeat(2000),
  ];
  for (let i = 0; i < 5000; i++) window.ipc.postMessage(posted[i % posted.length] + (i % 7 ? '' : ' '));
  const requests = [
    () => fetch('ipc://localhost/greet'),
    () => fetch('ipc://localhost/greet', {method: 'PUT'}),
    () => fetch('ipc://localhost/greet', {method: 'POST'}),
    () => fetch('ipc://localhost/greet', {method: 'POST', headers: {'Shell-Callback': 'x', 'Shell-Error': '1'}}),
    () => fetch('ipc://localhost/greet', {method: 'POST', headers: {'Shell-Callback': '1', 'Shell-Error': '99999999999'}}),
    () => fetch('ipc://localhost/%FF%FE', {method: 'POST', headers: {'Shell-Callback': '1', 'Shell-Error': '2',
        'Shell-Invoke-Key': 'k', 'Content-Type': 'text/weird'}, body: 'x'}),
    () => fetch('ipc://localhost/greet', {method: 'POST', headers: {'Shell-Callback': '1', 'Shell-Error': '2',
        'Shell-Invoke-Key': 'k', 'Content-Type': 'application/json'}, body: '{"name":'}),
    () => fetch('ipc://localhost/greet', {method: 'POST', headers: {'Shell-Callback': '1', 'Shell-Error': '2',
        'Shell-Invoke-Key': 'k', 'Content-Type': 'application/json; ='}, body: '{}'}),
  ];
  let answered = 0;
  for (let batch = 0; batch < 10; batch++) {
    const round = [];
    for (let i = 0; i < 500; i++) {
      round.push(requests[(batch * 500 + i) % requests.length]().then((r) => r.text()).then(() => answered++, () => answered++));
    }
    await Promise.all(round);
  }
  return answered;
)js";

TEST(RobustnessFault, ARemotePageFloodingMalformedInputLeavesTheShellAnsweringAndItsMemoryFlat) {
  LoopbackServer server;
  server.serve("/login", "<!doctype html><title>Sign in</title><p>sign in</p>");
  ShellHarness harness(server.origin() + "/login");
  ASSERT_TRUE(harness.wait_loaded(server.origin() + "/login"));
  // Posted texts with a wrong key each write a line; keep them out of the log.
  StderrCapture quiet;

  std::vector<std::size_t> rss{resident_kib()};
  for (int round = 0; round < 3; ++round) {
    ASSERT_EQ(harness.eval(kFlood, 300s), 5000) << "round " << round;
    harness.pump_for(500ms);
    rss.push_back(resident_kib());
  }
  const std::string stderr_text = quiet.finish();

  std::printf("RSS of the shell around three floods of 10000 malformed inputs: %zu, %zu, %zu, %zu KiB\n", rss[0],
              rss[1], rss[2], rss[3]);
  ::testing::Test::RecordProperty("rss_kib", std::to_string(rss[0]) + " " + std::to_string(rss[1]) + " " +
                                                 std::to_string(rss[2]) + " " + std::to_string(rss[3]));
  // The first flood warms caches up; after it, memory must not keep growing.
  EXPECT_LT(rss[3], rss[1] + 48 * 1024) << "the shell keeps what malformed calls leave behind";
  EXPECT_NE(stderr_text.find("invoke key"), std::string::npos) << "wrong keys are reported on standard error";

  // Still answering, and still refusing.
  EXPECT_EQ(harness.eval("try { await window.__SHELL_INTERNALS__.invoke('greet', {name: 'x'}); } "
                         "catch (reason) { return reason; }",
                         30s),
            "Command greet not allowed by ACL");
}

}  // namespace
}  // namespace nuvri::testing
