#pragma once
// Commands whose work blocks (a program to launch, a file to read, an image
// to decode) run it on the task pool, so the main loop goes on serving pages
// meanwhile, and answer from there.
#include <exception>
#include <utility>

#include "shell/runtime/task_pool.h"
#include "web/bridge/bridge_call.h"

namespace nuvri {

// Runs `work` on the pool and answers with the BridgeReply it returns; an
// exception becomes the error reply, so the page is always answered.
template <typename Work>
void reply_on_task_pool(TaskPool& tasks, Reply& reply, Work work) {
  tasks.post([reply = std::move(reply), work = std::move(work)]() mutable {
    try {
      reply(work());
    } catch (const std::exception& error) {
      reply(BridgeReply::error(error.what()));
    }
  });
}

}  // namespace nuvri
