/*
 * Starts the process in two stages: a separate thread with a large stack builds the application
 * context, then the calling thread builds the app from it and runs the event loop. Failures arrive
 * as std::expected values and go to fatal() at the step that needed the result; run_process turns
 * the resulting FatalError into an exit status. A failed context build bypasses that path and
 * exits directly.
 */
#include "app/startup.h"

#include <cstdio>
#include <cstdlib>
#include <optional>

#include "access/builtin_access.h"
#include "app/bundle_type.h"
#include "app/command_handler.h"
#include "app/service_origin.h"
#include "platform/platform.h"
#include "settings/default_icon.h"
#include "shell/runtime/builder.h"
#include "shell/runtime/fatal.h"
#include "shell/services/opener_service.h"
#include "shell/runtime/shell_app.h"
#include "shell/runtime/sized_thread.h"
#include "web/scripts/global_page_scripts.h"

namespace nuvri {
namespace {

// The failure message in run_with_context spells this size out as 8MiB, so the two change
// together.
constexpr std::size_t kContextThreadStack = 8 * 1024 * 1024;
constexpr std::string_view kContextThreadName = "context-builder";

// The default argument is evaluated where or_fatal is called, so a report points at the failing
// step in the caller, not at this helper.
template <typename T>
T or_fatal(std::expected<T, std::string> value, std::string_view what,
           std::source_location where = std::source_location::current()) {
  if (!value) fatal(std::string(what) + ": " + value.error(), where);
  return std::move(*value);
}

}  // namespace

AppContext build_app_context() {
  AppSettings settings = or_fatal(make_app_settings(compiled_service_origin()), "invalid compiled-in settings");
  PackageIdentity package = or_fatal(make_package_identity(settings), "invalid package version");

  // The catalogue and the main window's grant, derived into the rule table.
  auto authority = or_fatal(build_builtin_authority(), "invalid access tables");

  // settings may be moved only now, after make_package_identity has read it.
  return AppContext{
      .settings = std::move(settings),
      .package = std::move(package),
      .app_icon = std::nullopt,
      .default_window_icon = default_window_icon(),
      .authority = std::move(authority),
      .assets = embedded_assets(),
      .global_page_scripts = {page_api_script(), opener_api_script()},
      .bundle_type = compiled_bundle_type(),
  };
}

void run_with_context(const std::function<AppContext()>& build_context) {
  set_current_thread_name("main");

  auto created = ShellBuilder::create();
  if (!created) fatal("cannot draw the invoke key from the system's random source: " + created.error());
  ShellBuilder builder = std::move(*created);

  builder.add_service(make_opener_service(/*intercept_link_clicks=*/true));
  builder.set_command_handler(
      [handler = CommandHandler{}](const BridgeCall& call, Reply& reply) { return handler.handle(call, reply); });

  std::optional<AppContext> context;
  // Two failures are told apart: an error means the thread could not be created, while
  // ThreadOutcome::failed means it ran but the build did not finish, so context must not be
  // dereferenced.
  auto outcome = run_on_sized_thread(std::string(kContextThreadName), kContextThreadStack,
                                     [&context, &build_context] { context.emplace(build_context()); });
  if (!outcome) fatal("unable to create thread with 8MiB stack: " + outcome.error());
  if (*outcome == ThreadOutcome::failed) {
    // The context thread has written its own report; the main thread adds
    // one line and leaves without unwinding.
    std::fputs("the generated application context failed during creation\n", stderr);
    std::fflush(stderr);
    // The same status run_process returns for a FatalError, so a parent process sees one result
    // for both paths.
    std::exit(kFatalExitStatus);
  }

  auto app = std::move(builder).build(std::move(*context), platform::create_desktop);
  if (!app) fatal("error while running the application: " + app.error());
  (*app)->run([](RunEvent) {});
}

void run() { run_with_context(build_app_context); }

int run_process(const std::function<AppContext()>& build_context) {
  // Only FatalError becomes a status; an exception of another type passes through to the caller.
  try {
    run_with_context(build_context);
    return 0;
  } catch (const FatalError&) {
    return kFatalExitStatus;
  }
}

}  // namespace nuvri
