/*
 * Pins down how a Reply hands its one answer to the sink it was built with. The first call
 * delivers, and later calls, a dropped reply or a moved-from one deliver nothing. The tests count
 * or record what reaches the sink, since that is the only visible effect.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "web/bridge/bridge_call.h"

namespace nuvri {
namespace {

TEST(BridgeReplyFunction, AnswersOnceEvenWhenCalledFromManyThreads) {
  std::atomic<int> deliveries{0};
  Reply reply([&](BridgeReply) { ++deliveries; });
  std::vector<std::thread> threads;
  // The threads share one reply by reference, so they must be joined before it leaves scope. Which
  // value of i wins is left open; only the count is checked.
  for (int i = 0; i < 8; ++i) threads.emplace_back([&reply, i] { reply(BridgeReply::ok(i)); });
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(deliveries.load(), 1);
  EXPECT_TRUE(reply.answered());
  reply(BridgeReply::error("late"));
  EXPECT_EQ(deliveries.load(), 1);
}

TEST(BridgeReplyFunction, DroppedOrMovedFromSendsNothing) {
  int deliveries = 0;
  {
    Reply unanswered([&](BridgeReply) { ++deliveries; });
  }
  EXPECT_EQ(deliveries, 0);

  Reply original([&](BridgeReply) { ++deliveries; });
  Reply moved = std::move(original);
  original(BridgeReply::ok(1));  // NOLINT(bugprone-use-after-move): a moved-from reply must be inert
  EXPECT_EQ(deliveries, 0);
  moved(BridgeReply::ok(1));
  EXPECT_EQ(deliveries, 1);
}

TEST(BridgeReplyFunction, ReleasesTheSinkOnceAnswered) {
  auto held = std::make_shared<int>(0);
  Reply reply([held](BridgeReply) {});
  // One count is `held`, the other the sink's copy. The drop to 1 below happens while the reply
  // still exists, so answering frees the sink, not destruction.
  EXPECT_EQ(held.use_count(), 2);
  reply(BridgeReply::ok(nullptr));
  EXPECT_EQ(held.use_count(), 1);
}

TEST(BridgeReplyFunction, ASinkThatThrowsDoesNotEscapeAndStillCountsAsTheAnswer) {
  std::vector<std::string> delivered;
  Reply reply([&](BridgeReply answer) {
    const auto* json = std::get_if<BridgeReply::OkJson>(&answer.outcome());
    delivered.push_back(json ? json->text : "not json");
    throw std::runtime_error("backend gone");
  });
  EXPECT_NO_THROW(reply(BridgeReply::ok(1)));
  EXPECT_EQ(delivered, std::vector<std::string>{"1"});
  EXPECT_TRUE(reply.answered());
  EXPECT_NO_THROW(reply(BridgeReply::ok(2)));
  EXPECT_EQ(delivered, std::vector<std::string>{"1"});
}

}  // namespace
}  // namespace nuvri
