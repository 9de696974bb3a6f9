// The real start-up sequence with a context build that fails, as a broken
// compiled-in table would make it. The failure names the stack the build ran
// on, as the system reports it for the thread.
#include <pthread.h>

#include <cstddef>
#include <string>

#include "app/startup.h"
#include "shell/runtime/fatal.h"

namespace {

std::size_t stack_of_this_thread() {
  pthread_attr_t attributes;
  if (pthread_getattr_np(pthread_self(), &attributes) != 0) return 0;
  std::size_t size = 0;
  pthread_attr_getstacksize(&attributes, &size);
  pthread_attr_destroy(&attributes);
  return size;
}

}  // namespace

int main() {
  return nuvri::run_process([]() -> nuvri::AppContext {
    nuvri::fatal("injected context failure on a stack of " + std::to_string(stack_of_this_thread()) + " bytes");
  });
}
