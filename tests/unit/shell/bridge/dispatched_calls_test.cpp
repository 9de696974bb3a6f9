// The record that keeps a call sent again by message posting from running a
// second time: which copies are known, what they get, and what is kept.
#include "shell/bridge/dispatched_calls.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace nuvri::testing {
namespace {

using nlohmann::json;

BridgeCall call_of(DocumentId document, std::uint32_t callback, std::uint32_t error) {
  return BridgeCall{.command = "plugin:event|emit",
                    .callback_id = callback,
                    .error_id = error,
                    .origin = *Url::parse("shell://localhost"),
                    .document = PageDocument{document, "shell://localhost/"},
                    .body = json::object(),
                    .headers = {},
                    .invoke_key = {}};
}

// What the posted copy of a call was answered with, if anything.
struct Copy {
  bool repeat = false;
  std::optional<BridgeReply> answer;
};

Copy post_copy(DispatchedCalls& calls, const BridgeCall& call, std::string_view label = "main") {
  auto copy = std::make_shared<Copy>();
  Reply reply([copy](BridgeReply answer) { copy->answer = std::move(answer); });
  copy->repeat = calls.answer_repeat(label, call, reply);
  return *copy;
}

std::string text_of(const BridgeReply& reply) {
  if (const auto* text = std::get_if<BridgeReply::OkJson>(&reply.outcome())) return "ok " + text->text;
  if (const auto* raw = std::get_if<BridgeReply::OkRaw>(&reply.outcome())) return "raw " + std::to_string(raw->bytes.size());
  return "error " + dump_json(std::get<BridgeReply::Error>(reply.outcome()).value);
}

TEST(DispatchedCalls, APostedCopyGetsTheOutcomeOfTheRunOverTheScheme) {
  DispatchedCalls calls;
  int scheme_answers = 0;
  const BridgeCall call = call_of(7, 11, 12);
  const Reply::Sink sink = calls.track("main", call, [&](BridgeReply) { ++scheme_answers; });

  // A copy that arrives while the call runs waits for its outcome.
  std::optional<BridgeReply> early;
  Reply waiting([&early](BridgeReply answer) { early = std::move(answer); });
  ASSERT_TRUE(calls.answer_repeat("main", call, waiting));
  EXPECT_FALSE(early);

  sink(BridgeReply::ok(json{{"n", 7}}));
  EXPECT_EQ(scheme_answers, 1);
  ASSERT_TRUE(early);
  EXPECT_EQ(text_of(*early), R"(ok {"n":7})");

  // One that arrives after it gets the same outcome at once.
  const Copy late = post_copy(calls, call);
  EXPECT_TRUE(late.repeat);
  ASSERT_TRUE(late.answer);
  EXPECT_EQ(text_of(*late.answer), R"(ok {"n":7})");
}

TEST(DispatchedCalls, OnlyTheSameCallOfTheSameDocumentIsACopy) {
  struct Case {
    std::string_view what;
    BridgeCall posted;
    std::string_view label;
    bool repeat;
  };
  const Case cases[] = {
      {"the same call", call_of(7, 11, 12), "main", true},
      {"another document", call_of(8, 11, 12), "main", false},
      {"no document known", call_of(0, 11, 12), "main", false},
      {"another error id", call_of(7, 11, 13), "main", false},
      {"another callback id", call_of(7, 10, 12), "main", false},
      {"another web view", call_of(7, 11, 12), "other", false},
  };
  for (const Case& c : cases) {
    DispatchedCalls calls;
    calls.track("main", call_of(7, 11, 12), [](BridgeReply) {})(BridgeReply::ok(json("first")));
    const Copy copy = post_copy(calls, c.posted, c.label);
    EXPECT_EQ(copy.repeat, c.repeat) << c.what;
    EXPECT_EQ(copy.answer.has_value(), c.repeat) << c.what;
  }
}

TEST(DispatchedCalls, KnowsNothingOfADocumentThatIsGone) {
  DispatchedCalls calls;
  calls.track("main", call_of(7, 1, 2), [](BridgeReply) {})(BridgeReply::ok(json(1)));
  calls.forget_page("main");
  EXPECT_FALSE(post_copy(calls, call_of(7, 1, 2)).repeat) << "forgotten with its document";

  // A scheme call of the next document replaces what was kept for the last.
  calls.track("main", call_of(7, 1, 2), [](BridgeReply) {})(BridgeReply::ok(json(1)));
  calls.track("main", call_of(9, 3, 4), [](BridgeReply) {})(BridgeReply::ok(json(2)));
  EXPECT_FALSE(post_copy(calls, call_of(7, 1, 2)).repeat);
  EXPECT_TRUE(post_copy(calls, call_of(9, 3, 4)).repeat);

  // A call without a known document is not kept at all.
  int answers = 0;
  calls.track("main", call_of(0, 5, 6), [&answers](BridgeReply) { ++answers; })(BridgeReply::ok(json(3)));
  EXPECT_EQ(answers, 1);
  EXPECT_FALSE(post_copy(calls, call_of(0, 5, 6)).repeat);
}

TEST(DispatchedCalls, KeepsABoundedNumberOfCallsTheOldestFinishedGoingFirst) {
  DispatchedCalls calls({.calls = 3, .outcome_bytes = 1024});
  const Reply::Sink running = calls.track("main", call_of(7, 1, 1), [](BridgeReply) {});
  for (std::uint32_t id = 2; id <= 4; ++id) {
    calls.track("main", call_of(7, id, id), [](BridgeReply) {})(BridgeReply::ok(json(id)));
  }
  EXPECT_TRUE(post_copy(calls, call_of(7, 1, 1)).repeat) << "a running call outlives finished ones";
  EXPECT_FALSE(post_copy(calls, call_of(7, 2, 2)).repeat) << "the oldest finished call went";
  EXPECT_TRUE(post_copy(calls, call_of(7, 3, 3)).repeat);
  EXPECT_TRUE(post_copy(calls, call_of(7, 4, 4)).repeat);
  running(BridgeReply::ok(json(1)));
}

TEST(DispatchedCalls, ARunningCallHasABoundedNumberOfWaitingCopies) {
  DispatchedCalls calls({.calls = 4, .outcome_bytes = 64, .waiting_copies = 2});
  const BridgeCall call = call_of(7, 1, 2);
  const Reply::Sink running = calls.track("main", call, [](BridgeReply) {});
  int answered = 0;
  std::vector<Reply> copies;
  for (int i = 0; i < 5; ++i) {
    copies.emplace_back([&answered](BridgeReply) { ++answered; });
    EXPECT_TRUE(calls.answer_repeat("main", call, copies.back())) << "no copy runs the call, kept or not";
  }
  running(BridgeReply::ok(json(1)));
  EXPECT_EQ(answered, 2);
}

TEST(DispatchedCalls, KeepsOutcomesWithinTheirBudgetAndStillRefusesToRunAgain) {
  DispatchedCalls calls({.calls = 16, .outcome_bytes = 10});
  const auto finish = [&calls](std::uint32_t id, BridgeReply outcome) {
    calls.track("main", call_of(7, id, id), [](BridgeReply) {})(std::move(outcome));
  };
  finish(1, BridgeReply::ok_raw(RawBytes(6, 0xff)));
  finish(2, BridgeReply::ok_raw(RawBytes(6, 0x01)));  // does not fit beside the first, which loses its bytes
  finish(3, BridgeReply::ok_raw(RawBytes(11, 0x02)));  // larger than the whole budget: never kept
  finish(4, BridgeReply::error(json("no")));  // fits beside the second

  const std::string not_kept = "error " + dump_json(json(kOutcomeNotKept));
  const std::pair<std::uint32_t, std::string> expected[] = {
      {1, not_kept}, {2, "raw 6"}, {3, not_kept}, {4, R"(error "no")"}};
  for (const auto& [id, outcome] : expected) {
    const Copy copy = post_copy(calls, call_of(7, id, id));
    EXPECT_TRUE(copy.repeat) << id;
    ASSERT_TRUE(copy.answer) << id;
    EXPECT_EQ(text_of(*copy.answer), outcome) << id;
  }
}

}  // namespace
}  // namespace nuvri::testing
