// Start-up cost of the access tables and the per-call cost of the check.
#include <benchmark/benchmark.h>

#include "access/access_check.h"
#include "access/builtin_access.h"
#include "access/builtin_catalogue.h"
#include "access/rule_derivation.h"

namespace nuvri {
namespace {

void BM_AccessCatalogue(benchmark::State& state) {
  // The returned catalogue is destroyed within the iteration, so freeing it is part of the figure.
  for (auto _ : state) benchmark::DoNotOptimize(builtin_permission_catalogue());
}
BENCHMARK(BM_AccessCatalogue);

void BM_AccessDerivation(benchmark::State& state) {
  // Both inputs are built before the loop, so the figure covers the derivation alone. The span
  // views the single grant in place, without a container.
  const PermissionCatalogue catalogue = builtin_permission_catalogue();
  const AccessGrant grant = main_window_grant();
  for (auto _ : state) benchmark::DoNotOptimize(derive_access(catalogue, std::span(&grant, 1)));
}
BENCHMARK(BM_AccessDerivation);

void BM_AccessCreateAuthority(benchmark::State& state) {
  const PermissionCatalogue catalogue = builtin_permission_catalogue();
  const AccessGrant grant = main_window_grant();
  const DerivedAccess derived = *derive_access(catalogue, std::span(&grant, 1));
  for (auto _ : state) {
    // create_authority is handed its tables by move, so each iteration needs fresh copies; making
    // them with the clock stopped keeps the copying out of the figure. Moving from derived itself
    // would leave later iterations with moved-from tables.
    state.PauseTiming();
    PermissionCatalogue catalogue_copy = catalogue;
    DerivedAccess tables = derived;
    state.ResumeTiming();
    benchmark::DoNotOptimize(create_authority(std::move(catalogue_copy), std::move(tables.allowed),
                                              std::move(tables.denied), std::move(tables.command_scopes),
                                              std::move(tables.global_scopes), false));
  }
}
BENCHMARK(BM_AccessCreateAuthority);

// Catalogue, derivation and authority together, as start-up runs them.
void BM_AccessWholeStartUp(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(build_builtin_authority());
}
BENCHMARK(BM_AccessWholeStartUp);

// Shared by the allowed and the refused case. The authority, the parsed URL and the label function
// are made once, before the loop, so the figure is the cost of check_access on tables that already
// exist.
void check_once(benchmark::State& state, std::string_view command, std::string_view caller) {
  const auto authority = std::move(*build_builtin_authority());
  const Url url = *Url::parse(caller);
  const LocalityBase base{};
  const std::function<std::string()> window_label = [] { return std::string("main"); };
  for (auto _ : state) {
    benchmark::DoNotOptimize(check_access(*authority, command, url, base, "main", window_label));
  }
}

void BM_AccessCheckAllowed(benchmark::State& state) {
  check_once(state, "plugin:window|inner_size", "shell://localhost");
}
BENCHMARK(BM_AccessCheckAllowed);

// Same command as the allowed case with only the caller changed, so a difference between the two
// figures comes from the caller's URL.
void BM_AccessCheckRefused(benchmark::State& state) {
  check_once(state, "plugin:window|inner_size", "https://app.quillmark.example");
}
BENCHMARK(BM_AccessCheckRefused);

}  // namespace
}  // namespace nuvri
