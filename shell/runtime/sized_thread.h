#pragma once
#include <cstddef>
#include <expected>
#include <functional>
#include <string>

namespace nuvri {

// How a job on its own thread ended.
enum class ThreadOutcome { completed, failed };

// Runs job on a new named thread with the given stack size and waits for it.
// The error value is the system's reason when the thread cannot be created.
// A job that ends with a fatal error (FatalError) counts as failed: its
// report has been written by then.
std::expected<ThreadOutcome, std::string> run_on_sized_thread(std::string name, std::size_t stack_bytes,
                                                              std::function<void()> job);

}  // namespace nuvri
