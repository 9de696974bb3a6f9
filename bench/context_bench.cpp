// The context assembly that runs once at start-up, on the context thread.
#include <benchmark/benchmark.h>

#include "app/startup.h"

namespace {

void BM_BuildAppContext(benchmark::State& state) {
  for (auto _ : state) {
    auto context = nuvri::build_app_context();
    benchmark::DoNotOptimize(context);
  }
}
BENCHMARK(BM_BuildAppContext)->Unit(benchmark::kMicrosecond);

}  // namespace
