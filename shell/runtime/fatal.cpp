/*
 * Gives threads a name, writes fatal reports to standard error and raises FatalError. The name is
 * kept per thread, so a report shows the name its own thread set earlier.
 */
#include "shell/runtime/fatal.h"

#include <pthread.h>

#include <cstdio>
#include <string>

namespace nuvri {
namespace {

thread_local std::string thread_name;

// Positions are reported from the repository root, not the build machine's path.
std::string_view relative_file(std::string_view file) {
  // Folders are tried in list order, and the last occurrence of the first one found wins:
  // "/build/shell/runtime/fatal.cpp" matches "/shell/" at 6 and is cut from 7, giving
  // "shell/runtime/fatal.cpp".
  for (std::string_view room : {"/app/", "/shell/", "/settings/", "/access/", "/web/", "/platform/", "/tests/"}) {
    if (const auto at = file.rfind(room); at != std::string_view::npos) return file.substr(at + 1);
  }
  return file;
}

}  // namespace

void set_current_thread_name(std::string_view name) {
  thread_name = name;
  // Linux keeps at most 15 characters; the report keeps the full name.
  const std::string system_name{name.substr(0, 15)};
#if defined(__APPLE__)
  pthread_setname_np(system_name.c_str());
#else
  pthread_setname_np(pthread_self(), system_name.c_str());
#endif
}

std::string current_thread_name() { return thread_name.empty() ? std::string("<unnamed>") : thread_name; }

void report_fatal(std::string_view message, std::source_location where) {
  // Built whole and written with one call, so that reports from two threads do not mix.
  const std::string report = "fatal error in thread '" + current_thread_name() + "' at " +
                             std::string(relative_file(where.file_name())) + ":" + std::to_string(where.line()) +
                             ":\n" + std::string(message) + "\n";
  std::fwrite(report.data(), 1, report.size(), stderr);
  std::fflush(stderr);
}

void fatal(std::string_view message, std::source_location where) {
  report_fatal(message, where);
  throw FatalError(std::string(message));
}

}  // namespace nuvri
