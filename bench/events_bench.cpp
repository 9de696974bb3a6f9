// Event delivery and channel throughput between the shell and a local page
// in the real engine, and the largest channel message against a plain
// bridge transfer of the same size.
//
//   scripts/with-display build/bench/nuvri_events_bench
#include <benchmark/benchmark.h>

#include <atomic>
#include <memory>
#include <stdexcept>

#include "shell/events/page_channel.h"
#include "shell/events/event_emitter.h"
#include "shell/runtime/shell_state.h"
#include "tests/e2e/api_support.h"
#include "web/bridge/command_args.h"

namespace nuvri::testing {
namespace {

using nlohmann::json;
using namespace std::chrono_literals;

// Measures how fast events, channel messages and raw replies reach JavaScript in a page, with
// shell and page held in one shared harness. A benchmark sends the page a script through eval, and
// the script invokes the commands that bench_command answers on the shell side. For events the
// shell emits and then waits until the page's own done call raises g_done_signals; the channel
// benchmarks wait for the script's return value. A run that does not see the expected result is
// marked with an error, so lost messages cannot pass for speed.
constexpr int kEvents = 10'000;

// Only grows: a waiter compares it with the value read before its emits, so it needs no reset
// between iterations.
std::atomic<int> g_done_signals{0};

// "done" tells the benchmark that the page has seen everything;
// "stream" {onMessage, size, count} sends count raw messages of size bytes;
// "blob" {size} answers size raw bytes directly.
bool bench_command(const ServiceCall& call, Reply& reply) {
  // Answered before the body is read, because the page invokes done without arguments and
  // at("size") throws on a missing key.
  if (call.command == "done") {
    g_done_signals.fetch_add(1);
    reply(BridgeReply::ok(nullptr));
    return true;
  }
  const json& body = std::get<json>(call.bridge_call.body);
  const std::size_t size = body.at("size").get<std::size_t>();
  if (call.command == "blob") {
    reply(BridgeReply::ok_raw(RawBytes(size, 0x5a)));
    return true;
  }
  if (call.command != "stream") return false;
  auto id = read_arg<ChannelId>(call.command, "onMessage", call.bridge_call.body);
  if (!id) {
    reply(BridgeReply::error(id.error()));
    return true;
  }
  Channel channel(call.shell, call.webview_label, *id, call.bridge_call.document);
  const int count = body.at("count").get<int>();
  for (int i = 0; i < count; ++i) channel.send_bytes(RawBytes(size, 0x5a));
  // The reply follows the last message, but the page scripts do not wait for it: they stop on the
  // bytes received.
  channel.end();
  reply(BridgeReply::ok(nullptr));
  return true;
}

ShellHarness& harness() {
  // Built on the first call and then shared, so the engine's start-up stays outside the timed
  // loops and page state carries over from one benchmark to the next.
  static std::unique_ptr<ShellHarness> instance = [] {
    HarnessOptions options;
    options.add_services = [](ShellBuilder& builder) {
      builder.add_service(std::make_unique<InlineService>("bench", bench_command));
    };
    options.adjust_context = [](AppContext& context) {
      admit_from_main(context, {"plugin:bench|done", "plugin:bench|stream", "plugin:bench|blob"});
    };
    auto made = std::make_unique<ShellHarness>("shell://localhost/", std::move(options));
    wait_for_local_page(*made);
    return made;
  }();
  return *instance;
}

void EventDelivery(benchmark::State& state) {
  ShellHarness& shell = harness();
  const auto listeners = static_cast<int>(state.range(0));
  // The page outlives a run, and the library may call this function several times to settle the
  // iteration count, so old listeners are removed and the tally is zeroed first. Otherwise a
  // second run with 1 listener would hear 20,000 events for 10,000 sent.
  const json set_up = shell.eval(R"js(
    const { event } = window.__SHELL__;
    for (const unlisten of window.benchUnlisten || []) await unlisten();
    window.benchUnlisten = [];
    window.heardEvents = 0;
    for (let i = 0; i < )js" + std::to_string(listeners) + R"js(; i++) {
      window.benchUnlisten.push(await event.listen("bench", () => { window.heardEvents += 1; }));
    }
    window.benchUnlisten.push(await event.listen("bench-done", () => {
      window.__SHELL__.core.invoke("plugin:bench|done");
    }));
    return window.benchUnlisten.length;)js");
  // The extra one is the bench-done listener: 101 for 100 listeners.
  if (set_up != listeners + 1) throw std::runtime_error("listeners not set up: " + set_up.dump());

  for (auto _ : state) {
    // Read before the first emit, so that an early done call still shows as a change.
    const int before = g_done_signals.load();
    for (int i = 0; i < kEvents; ++i) emit_event(shell.shell(), "bench", i);
    // Sent after the whole batch, so its callback marks the end; the tally after the loop catches
    // events that never came.
    emit_event(shell.shell(), "bench-done", nullptr);
    if (!shell.pump_until([before] { return g_done_signals.load() != before; }, 120s)) {
      state.SkipWithError("the events did not all arrive");
      break;
    }
  }
  const json heard = shell.eval("return window.heardEvents;");
  // The tally runs over all iterations: 3 iterations with 100 listeners must give 3 * 10,000 * 100
  // = 3,000,000.
  if (heard != static_cast<std::int64_t>(state.iterations()) * kEvents * listeners) {
    state.SkipWithError(("the page heard " + heard.dump() + " events").c_str());
  }
  // Items are events sent, whatever the number of listeners; deliveries counts callbacks,
  // 1,000,000 per iteration with 100 listeners.
  state.SetItemsProcessed(state.iterations() * kEvents);
  state.counters["deliveries"] = benchmark::Counter(static_cast<double>(state.iterations() * kEvents * listeners),
                                                    benchmark::Counter::kIsRate);
}
// Real time, because the page's share of the work need not run on this thread and would be missing
// from its CPU time.
BENCHMARK(EventDelivery)->ArgName("listeners")->Arg(1)->Arg(100)->Unit(benchmark::kMillisecond)->UseRealTime();

void ChannelThroughput(benchmark::State& state) {
  ShellHarness& shell = harness();
  // The 64 MiB are divided by the size and again by 16: 1 KiB gives 4096, capped at 1000; 64 KiB
  // gives 64; 16 MiB gives 4 / 16 = 0, raised to 1.
  const auto size = static_cast<std::int64_t>(state.range(0));
  // A thousand 1 KiB messages, 64 of 64 KiB, one of 16 MiB per iteration.
  const std::int64_t count = std::max<std::int64_t>(1, std::min<std::int64_t>(1000, (64 << 20) / size / 16));
  // The promise resolves only on the exact byte total, so after a lost message the script never
  // returns and the time limit given to eval has to end the wait.
  const std::string body = R"js(
    const { core } = window.__SHELL__;
    let bytes = 0;
    await new Promise((resolve) => {
      const channel = new core.Channel((message) => {
        bytes += message.byteLength;
        if (bytes === )js" + std::to_string(size * count) +
                           R"js() resolve();
      });
      core.invoke("plugin:bench|stream", { onMessage: channel, size: )js" + std::to_string(size) +
                           ", count: " + std::to_string(count) + R"js( });
    });
    return bytes;)js";
  for (auto _ : state) {
    if (shell.eval(body, 120s) != size * count) {
      state.SkipWithError("the messages did not all arrive");
      break;
    }
  }
  state.SetBytesProcessed(state.iterations() * size * count);
  state.counters["messages"] =
      benchmark::Counter(static_cast<double>(state.iterations() * count), benchmark::Counter::kIsRate);
}
BENCHMARK(ChannelThroughput)
    ->ArgName("bytes")
    ->Arg(1 << 10)
    ->Arg(64 << 10)
    ->Arg(16 << 20)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// 16 MiB through a channel against the same 16 MiB as one command's raw
// reply, paired in each iteration (in random order), so that the drift of a
// busy machine falls on both alike.
void ChannelAgainstBridge16MiB(benchmark::State& state) {
  ShellHarness& shell = harness();
  double channel_ms = 0;
  double bridge_ms = 0;
  for (auto _ : state) {
    // The page's own clock times both transfers, which leaves out the cost of eval. One is awaited
    // before the other starts, so they do not compete. The channel's time ends at the message, not
    // at the reply to the stream command.
    const json times = shell.eval(R"js(
      const { core } = window.__SHELL__;
      const size = 16 << 20;
      const bridge = async () => {
        const start = performance.now();
        const reply = await core.invoke("plugin:bench|blob", { size });
        if (reply.byteLength !== size) throw new Error("short reply");
        return performance.now() - start;
      };
      const channel = async () => {
        const start = performance.now();
        await new Promise((resolve) => {
          const onMessage = new core.Channel((message) => {
            if (message.byteLength === size) resolve();
          });
          core.invoke("plugin:bench|stream", { onMessage, size, count: 1 });
        });
        return performance.now() - start;
      };
      if (Math.random() < 0.5) {
        const first = await bridge();
        return { bridge: first, channel: await channel() };
      }
      const first = await channel();
      return { channel: first, bridge: await bridge() };)js",
                                   120s);
    if (!times.contains("channel")) {
      state.SkipWithError(("no timing: " + times.dump()).c_str());
      break;
    }
    channel_ms += times["channel"].get<double>();
    bridge_ms += times["bridge"].get<double>();
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["channel_ms"] = channel_ms / n;
  state.counters["bridge_ms"] = bridge_ms / n;
  // A ratio of sums, so slow iterations weigh more than in a mean of ratios; above 1 the channel
  // is the slower one.
  state.counters["channel_vs_bridge"] = channel_ms / bridge_ms;
}
// Thirty pairs whatever their speed, which gives the random order enough draws to come out roughly
// even.
BENCHMARK(ChannelAgainstBridge16MiB)->Iterations(30)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace nuvri::testing
