#include "platform/common/pending_request.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace nuvri::platform {
namespace {

// A loop whose main thread is the test's; posted tasks wait for drain().
class QueueLoop final : public EventLoop {
 public:
  void run(std::function<void()>) override {}
  void quit() override {}
  void post(std::function<void()> task) override {
    std::scoped_lock lock(mutex_);
    tasks_.push_back(std::move(task));
  }
  bool on_main_thread() const override { return std::this_thread::get_id() == main_; }
  bool run_until(const std::function<bool()>&, std::chrono::milliseconds) override { return false; }
  // A task is taken out under the lock but run after it is released, so it may post again without
  // a deadlock. It is also destroyed here before the next one is taken, so whatever it captured is
  // let go on the draining thread.
  void drain() {
    for (;;) {
      std::function<void()> task;
      {
        std::scoped_lock lock(mutex_);
        if (tasks_.empty()) return;
        task = std::move(tasks_.front());
        tasks_.pop_front();
      }
      task();
    }
  }

 private:
  // The thread that constructs the loop counts as the main one.
  std::thread::id main_ = std::this_thread::get_id();
  std::mutex mutex_;
  std::deque<std::function<void()>> tasks_;
};

// Stands for the engine's request: records the thread that let go of it last.
struct EngineRequest {
  explicit EngineRequest(std::optional<std::thread::id>* released) : released_on(released) {}
  // A copy would report a second release from its own destructor.
  EngineRequest(const EngineRequest&) = delete;
  EngineRequest& operator=(const EngineRequest&) = delete;
  ~EngineRequest() { *released_on = std::this_thread::get_id(); }
  std::optional<std::thread::id>* released_on;
};
using Handle = std::shared_ptr<EngineRequest>;

struct Finished {
  int count = 0;
  int status = 0;
  std::optional<std::thread::id> thread;
};

using Pending = PendingRequest<Handle, std::function<void(Handle&, HttpResponse)>>;

class PendingRequestTest : public ::testing::Test {
 protected:
  // The only reference to the engine request moves into the pending one. The test keeps none, so
  // the recorded thread is that of the last real holder.
  std::shared_ptr<Pending> make_pending() {
    auto request = std::make_shared<EngineRequest>(&released_on);
    return std::make_shared<Pending>(loop, std::move(request), [this](Handle&, HttpResponse response) {
      ++finished.count;
      finished.status = response.status;
      finished.thread = std::this_thread::get_id();
    });
  }
  // Joining before returning lets the tests read the recorded results without a lock.
  static void on_other_thread(const std::function<void()>& work) { std::thread(work).join(); }

  QueueLoop loop;
  Finished finished;
  std::optional<std::thread::id> released_on;
  const std::thread::id main = std::this_thread::get_id();
};

TEST_F(PendingRequestTest, AnAnswerOnTheMainThreadFinishesTheRequestAtOnce) {
  auto pending = make_pending();
  pending->answer({.status = 201});
  EXPECT_EQ(finished.count, 1);
  EXPECT_EQ(finished.status, 201);
  pending.reset();
  EXPECT_EQ(released_on, main);
}

TEST_F(PendingRequestTest, AnAnswerFromAnotherThreadIsFinishedOnTheMainThread) {
  auto pending = make_pending();
  on_other_thread([&] {
    pending->answer({.status = 404});
    pending.reset();  // the worker lets go of its last reference
  });
  EXPECT_EQ(finished.count, 0) << "nothing may touch the engine off the main thread";
  // The request must still be held at this point, although the worker has dropped its reference,
  // so that the drain can release it on the main thread.
  EXPECT_FALSE(released_on.has_value());
  loop.drain();
  EXPECT_EQ(finished.count, 1);
  EXPECT_EQ(finished.status, 404);
  EXPECT_EQ(finished.thread, main);
  EXPECT_EQ(released_on, main);
}

TEST_F(PendingRequestTest, ARequestDroppedUnansweredOffTheMainThreadIsReleasedThere) {
  auto pending = make_pending();
  on_other_thread([&] { pending.reset(); });
  EXPECT_FALSE(released_on.has_value());
  loop.drain();
  EXPECT_EQ(finished.count, 0) << "an unanswered request stays pending";
  EXPECT_EQ(released_on, main);
}

TEST_F(PendingRequestTest, OnlyTheFirstAnswerCounts) {
  auto pending = make_pending();
  pending->answer({.status = 200});
  // A late answer is tried from a worker and from the main thread. The drain gives any wrongly
  // posted one its chance to show up in the count.
  on_other_thread([&] { pending->answer({.status = 500}); });
  pending->answer({.status = 500});
  loop.drain();
  EXPECT_EQ(finished.count, 1);
  EXPECT_EQ(finished.status, 200);
}

}  // namespace
}  // namespace nuvri::platform
