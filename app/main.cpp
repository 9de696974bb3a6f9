// Process entry. Arguments and environment are deliberately ignored: every
// setting is compiled in.
#include "app/startup.h"

int main() { return nuvri::run_process(nuvri::build_app_context); }
