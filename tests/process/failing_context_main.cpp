// The real start-up sequence with a context build that fails, as a broken
// compiled-in table would make it.
#include "app/startup.h"
#include "shell/runtime/fatal.h"

int main() {
  return nuvri::run_process([]() -> nuvri::AppContext { nuvri::fatal("injected context failure"); });
}
