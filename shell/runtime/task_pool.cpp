#include "shell/runtime/task_pool.h"

#include <algorithm>
#include <thread>

#include <asio/post.hpp>
#include <asio/thread_pool.hpp>

namespace nuvri {
namespace {

std::size_t worker_count(std::size_t requested) {
  if (requested > 0) return requested;
  return std::max<std::size_t>(4, std::thread::hardware_concurrency());
}

}  // namespace

TaskPool::TaskPool(std::size_t threads) : pool_(std::make_unique<asio::thread_pool>(worker_count(threads))) {}

TaskPool::~TaskPool() {
  pool_->stop();
  pool_->join();
}

void TaskPool::post(MoveOnlyTask task) {
  asio::post(*pool_, [task = std::move(task)]() mutable {
    try {
      task();
    } catch (...) {
      // A worker that let an exception out would end the process; the task
      // that threw is responsible for its own reply.
    }
  });
}

}  // namespace nuvri
