/*
 * Runs a job on a pthread with a chosen stack size and blocks until it ends. The thread's entry
 * function turns exceptions derived from std::exception into an outcome, which the caller reads
 * after the join.
 */
#include "shell/runtime/sized_thread.h"

#include <pthread.h>

#include <cstring>
#include <memory>

#include "shell/runtime/fatal.h"

namespace nuvri {
namespace {

struct ThreadJob {
  std::string name;
  std::function<void()> job;
  ThreadOutcome outcome = ThreadOutcome::failed;
};

void* thread_entry(void* data) {
  auto* job = static_cast<ThreadJob*>(data);
  set_current_thread_name(job->name);
  try {
    job->job();
    job->outcome = ThreadOutcome::completed;
  } catch (const FatalError&) {
    // FatalError means fatal() has already written the report, so nothing is written here; other
    // standard exceptions are reported below.
    job->outcome = ThreadOutcome::failed;
  } catch (const std::exception& error) {
    report_fatal(error.what());
    job->outcome = ThreadOutcome::failed;
  }
  return nullptr;
}

}  // namespace

std::expected<ThreadOutcome, std::string> run_on_sized_thread(std::string name, std::size_t stack_bytes,
                                                              std::function<void()> job) {
  // Lives on the caller's stack and is shared with the new thread by pointer. The join below keeps
  // it alive long enough and makes the outcome safe to read without a lock.
  ThreadJob state{std::move(name), std::move(job)};
  pthread_attr_t attributes;
  if (const int error = pthread_attr_init(&attributes); error != 0) return std::unexpected(std::strerror(error));
  // Destroys the attributes on every return path from here on.
  struct AttributesGuard {
    pthread_attr_t* attributes;
    ~AttributesGuard() { pthread_attr_destroy(attributes); }
  } guard{&attributes};
  if (const int error = pthread_attr_setstacksize(&attributes, stack_bytes); error != 0) {
    return std::unexpected(std::strerror(error));
  }
  pthread_t thread;
  if (const int error = pthread_create(&thread, &attributes, thread_entry, &state); error != 0) {
    return std::unexpected(std::strerror(error));
  }
  if (const int error = pthread_join(thread, nullptr); error != 0) return std::unexpected(std::strerror(error));
  return state.outcome;
}

}  // namespace nuvri
