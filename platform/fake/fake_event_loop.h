#pragma once
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "platform/platform.h"

namespace nuvri::platform::fake {

// A main loop without a windowing system: posted tasks wait in a queue and
// run, in order, on the thread that made the loop whenever the loop turns.
class FakeEventLoop final : public EventLoop {
 public:
  // Runs on_launched, then turns until quit().
  void run(std::function<void()> on_launched) override;
  void quit() override;
  void post(std::function<void()> task) override;
  bool on_main_thread() const override { return std::this_thread::get_id() == main_thread_; }
  bool run_until(const std::function<bool()>& done, std::chrono::milliseconds timeout) override;

  // Runs what is queued now, and what those tasks queue in turn, until the
  // queue is empty; returns how many tasks ran.
  std::size_t run_pending();
  bool quit_requested() const { return quit_; }
  // Tasks waiting to run.
  std::size_t pending() const;

 private:
  bool run_one();

  std::thread::id main_thread_ = std::this_thread::get_id();
  mutable std::mutex mutex_;
  std::condition_variable posted_;
  std::deque<std::function<void()>> tasks_;
  bool quit_ = false;
};

}  // namespace nuvri::platform::fake
