#include "platform/fake/fake_event_loop.h"

#include <algorithm>

namespace nuvri::platform::fake {

void FakeEventLoop::run(std::function<void()> on_launched) {
  quit_ = false;
  // As on a real desktop, launching has finished on the loop's first turn.
  post(std::move(on_launched));
  run_until([this] { return quit_; }, std::chrono::hours(24));
}

void FakeEventLoop::quit() { quit_ = true; }

void FakeEventLoop::post(std::function<void()> task) {
  {
    std::scoped_lock lock(mutex_);
    tasks_.push_back(std::move(task));
  }
  posted_.notify_one();
}

std::size_t FakeEventLoop::pending() const {
  std::scoped_lock lock(mutex_);
  return tasks_.size();
}

bool FakeEventLoop::run_one() {
  std::function<void()> task;
  {
    std::scoped_lock lock(mutex_);
    if (tasks_.empty()) return false;
    task = std::move(tasks_.front());
    tasks_.pop_front();
  }
  task();
  return true;
}

std::size_t FakeEventLoop::run_pending() {
  std::size_t ran = 0;
  while (run_one()) ++ran;
  return ran;
}

bool FakeEventLoop::run_until(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    if (done()) return true;
    if (run_one()) continue;
    // Nothing to do here: only another thread can still change anything,
    // by posting or by what done() reads, so look again every few ms.
    const auto now = std::chrono::steady_clock::now();
    if (now >= deadline) return done();
    std::unique_lock lock(mutex_);
    posted_.wait_until(lock, std::min(deadline, now + std::chrono::milliseconds(5)),
                       [this] { return !tasks_.empty(); });
  }
}

}  // namespace nuvri::platform::fake
