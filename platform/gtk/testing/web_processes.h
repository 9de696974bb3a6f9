#pragma once
// The engine's content processes that a process started, found through /proc.
#include <sys/types.h>

#include <vector>

namespace nuvri::testing {

// The WebKitWebProcess processes that descend from `ancestor` (the engine
// may start them through a helper, so not only its children).
std::vector<pid_t> web_processes_of(pid_t ancestor);

}  // namespace nuvri::testing
