#include "shell/runtime/task_pool.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <stdexcept>
#include <thread>
#include <utility>

namespace nuvri {
namespace {

// A task owns what only moves (a promise, a reply): it runs once, on a
// worker, and what it owns goes with the task.
TEST(TaskPool, RunsTasksThatOwnMoveOnlyState) {
  TaskPool pool(2);
  std::promise<std::thread::id> ran_on;
  auto answer = ran_on.get_future();
  auto owned = std::make_unique<int>(7);
  pool.post([promise = std::move(ran_on), owned = std::move(owned)]() mutable {
    if (*owned == 7) promise.set_value(std::this_thread::get_id());
  });
  ASSERT_EQ(answer.wait_for(std::chrono::seconds(10)), std::future_status::ready);
  EXPECT_NE(answer.get(), std::this_thread::get_id());
}

TEST(TaskPool, ATaskThatThrowsEndsOnlyItself) {
  TaskPool pool(1);
  pool.post([] { throw std::runtime_error("task failed"); });
  std::promise<void> next;
  auto done = next.get_future();
  pool.post([promise = std::move(next)]() mutable { promise.set_value(); });
  EXPECT_EQ(done.wait_for(std::chrono::seconds(10)), std::future_status::ready);
}

TEST(MoveOnlyTask, MovingHandsOverTheCallableAndItsState) {
  auto state = std::make_shared<int>(0);
  MoveOnlyTask first([state, owned = std::make_unique<int>(1)] { *state += *owned; });
  EXPECT_EQ(state.use_count(), 2);
  MoveOnlyTask second = std::move(first);
  EXPECT_FALSE(first);  // NOLINT(bugprone-use-after-move): a moved-from task is empty
  ASSERT_TRUE(second);
  second();
  second();
  EXPECT_EQ(*state, 2);
  second = MoveOnlyTask();
  EXPECT_EQ(state.use_count(), 1) << "the state goes when its task goes";
}

}  // namespace
}  // namespace nuvri
