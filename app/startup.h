#pragma once
#include <functional>

#include "shell/runtime/app_context.h"

namespace nuvri {

// Assembles the compiled-in application context. Runs on the context thread;
// a failure is fatal.
AppContext build_app_context();

// The start-up sequence, then the event loop on the calling (main) thread.
// Returns when the loop has ended; fatal errors unwind with FatalError.
void run();

// run(), with another way to build the context: the process tests use it to
// make the context build fail.
void run_with_context(const std::function<AppContext()>& build_context);

// The process's exit status for run(): 0 when it returns, 101 when it ends
// with a fatal error.
int run_process(const std::function<AppContext()>& build_context);

}  // namespace nuvri
