// A call runs once, in the real engine, even when its fetch of the scheme
// fails in the page after the shell has run it and the page sends it again
// by message posting: the copy gets the first run's outcome.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>

#include "tests/e2e/api_support.h"

namespace nuvri::testing {
namespace {

using nlohmann::json;

class CallsRunOnce : public ::testing::Test {
 protected:
  void SetUp() override {
    HarnessOptions options;
    // "count|bump" answers how many times it has run.
    options.add_services = [this](ShellBuilder& builder) {
      builder.add_service(std::make_unique<InlineService>("count", [this](const ServiceCall& call, Reply& reply) {
        if (call.command != "bump") return false;
        reply(BridgeReply::ok(++runs_));
        return true;
      }));
    };
    options.adjust_context = [](AppContext& context) { admit_from_main(context, {"plugin:count|bump"}); };
    harness_ = std::make_unique<ShellHarness>("shell://localhost/", std::move(options));
    wait_for_local_page(*harness_);
  }

  std::atomic<int> runs_{0};
  std::unique_ptr<ShellHarness> harness_;
};

// The page stops loading at once: the fetch is aborted after the shell has
// received the emit, and the transport falls back to message posting.
TEST_F(CallsRunOnce, AnEmitWhoseFetchIsStoppedIsHeardOnce) {
  const json result = harness_->eval(R"js(
    const heard = [];
    await window.__SHELL__.event.listen('x', (event) => heard.push(event.payload));
    const settled = [];
    window.__SHELL__.event.emit('x', {n: 7}).then((value) => settled.push({ok: value ?? null}),
                                                    (reason) => settled.push({err: String(reason)}));
    window.stop();
    await new Promise((resolve) => setTimeout(resolve, 500));
    // The page goes on calling, by message posting from now on.
    await window.__SHELL__.event.emit('x', {n: 8});
    await new Promise((resolve) => setTimeout(resolve, 200));
    return {heard, settled};
  )js");
  EXPECT_EQ(result, (json{{"heard", {{{"n", 7}}, {{"n", 8}}}}, {"settled", {{{"ok", nullptr}}}}})) << result;
}

// The answer arrives but cannot be read in the page (a page's own
// replacement of Response's json() that throws): the shell has run the call
// and the page sends it again. Each call still runs once and settles with
// its own outcome.
TEST_F(CallsRunOnce, ACallWhoseAnswerCannotBeReadRunsOnceAndSettlesWithItsOutcome) {
  const json result = harness_->eval(R"js(
    const internals = window.__SHELL_INTERNALS__;
    const json = Response.prototype.json;
    Response.prototype.json = function () { throw new Error('unreadable'); };
    const first = await internals.invoke('plugin:count|bump');
    Response.prototype.json = json;
    const second = await internals.invoke('plugin:count|bump');
    return {first, second};
  )js");
  EXPECT_EQ(result, (json{{"first", 1}, {"second", 2}}));
  EXPECT_EQ(runs_.load(), 2);
}

}  // namespace
}  // namespace nuvri::testing
