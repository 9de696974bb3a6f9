#pragma once
// Start-up failures are fatal: one report on standard error (the failing
// thread's name, the source position and the message), then the thread
// unwinds and the process ends with status 101.
#include <source_location>
#include <stdexcept>
#include <string>
#include <string_view>

namespace nuvri {

inline constexpr int kFatalExitStatus = 101;

// Thrown by fatal() after the report is written; caught only at a thread's
// outermost frame (main, the context thread), never inside a toolkit callback.
class FatalError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Names the calling thread in fatal reports (and, where the system allows,
// in the operating system's thread list).
void set_current_thread_name(std::string_view name);
std::string current_thread_name();

// Writes the report and unwinds with FatalError.
[[noreturn]] void fatal(std::string_view message, std::source_location where = std::source_location::current());

// Writes the report without unwinding: for a failure seen inside an event
// handler, which stops the loop and raises it again afterwards.
void report_fatal(std::string_view message, std::source_location where = std::source_location::current());

}  // namespace nuvri
