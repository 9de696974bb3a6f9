#pragma once
// The shell's asynchronous task runtime: a fixed set of worker threads for
// service commands that block (launching programs, talking to the file
// manager) and must not hold up the main loop.
#include <cstddef>
#include <memory>

#include "shell/runtime/move_only_task.h"

namespace asio {
class thread_pool;
}

namespace nuvri {

class TaskPool {
 public:
  // Zero threads: one per hardware thread, at least four, so that a few
  // commands waiting on programs still leave room for the rest.
  explicit TaskPool(std::size_t threads = 0);
  // Lets running tasks finish and drops the ones not yet started.
  ~TaskPool();
  TaskPool(const TaskPool&) = delete;
  TaskPool& operator=(const TaskPool&) = delete;

  // Runs the task on a worker thread, soon. An exception the task lets out
  // ends that task only.
  void post(MoveOnlyTask task);

 private:
  std::unique_ptr<asio::thread_pool> pool_;
};

}  // namespace nuvri
