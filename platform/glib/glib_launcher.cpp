// Launching on a freedesktop desktop: the default application is whatever
// xdg-open picks, a named program is found on PATH, and files are shown
// through the file manager's D-Bus interface.
#include <gio/gio.h>
#include <unistd.h>

#include "platform/common/launch_arguments.h"
#include "platform/glib/gobject_ptr.h"
#include "platform/launcher.h"
#include "web/opener/opener_targets.h"

namespace nuvri::platform {
namespace {

using glib::GCharPtr;
using glib::GErrorPtr;

constexpr std::string_view kDefaultLauncher = "xdg-open";

constexpr auto kQuietChild = static_cast<GSpawnFlags>(G_SPAWN_STDIN_FROM_DEV_NULL | G_SPAWN_STDOUT_TO_DEV_NULL |
                                                      G_SPAWN_STDERR_TO_DEV_NULL);

std::expected<std::string, std::string> find_on_path(std::string_view program) {
  GCharPtr found{g_find_program_in_path(std::string(program).c_str())};
  if (!found) return std::unexpected("cannot find the program \"" + std::string(program) + "\" on PATH");
  return std::string(found.get());
}

// GLib takes a NULL-terminated array of mutable C strings.
std::vector<char*> argv_of(std::vector<std::string>& line) {
  std::vector<char*> argv;
  argv.reserve(line.size() + 1);
  for (std::string& element : line) argv.push_back(element.data());
  argv.push_back(nullptr);
  return argv;
}

// Runs in the launched process between fork and exec, so only
// async-signal-safe calls: a session of its own keeps it alive and out of
// reach of the shell's terminal and process group.
void start_new_session(gpointer) { setsid(); }

std::expected<void, std::string> spawn_detached(std::vector<std::string> line) {
  std::vector<char*> argv = argv_of(line);
  GError* raw_error = nullptr;
  // Without G_SPAWN_DO_NOT_REAP_CHILD GLib forks an intermediate child that
  // starts the program and exits at once, and reaps it: the program is
  // nobody's child here and leaves no zombie, and its result is not awaited.
  const gboolean started = g_spawn_async(nullptr, argv.data(), nullptr, kQuietChild, start_new_session, nullptr,
                                         nullptr, &raw_error);
  GErrorPtr error{raw_error};
  if (!started) return std::unexpected(std::string(error ? error->message : "the program could not be started"));
  return {};
}

// A connection of its own rather than the process's shared one: the shared
// connection ends the whole process when the bus goes away, which is not a
// file manager request's decision to make.
std::expected<glib::GObjectPtr<GDBusConnection>, std::string> connect_session_bus() {
  GError* raw_error = nullptr;
  GCharPtr address{g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SESSION, nullptr, &raw_error)};
  GErrorPtr error{raw_error};
  if (!address) return std::unexpected(std::string(error ? error->message : "no session bus"));
  auto bus = glib::GObjectPtr<GDBusConnection>::adopt(g_dbus_connection_new_for_address_sync(
      address.get(),
      static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                        G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
      nullptr, nullptr, &raw_error));
  error.reset(raw_error);
  if (!bus) return std::unexpected(std::string(error ? error->message : "cannot connect to the session bus"));
  return bus;
}

std::expected<void, std::string> show_items(std::span<const std::string> paths) {
  auto bus = connect_session_bus();
  if (!bus) return std::unexpected(std::move(bus.error()));

  GVariantBuilder uris;
  g_variant_builder_init(&uris, G_VARIANT_TYPE("as"));
  for (const std::string& path : paths) g_variant_builder_add(&uris, "s", file_url_from_path(path).c_str());
  // An empty startup id: the file manager raises its window as it sees fit.
  GError* raw_error = nullptr;
  GVariant* reply = g_dbus_connection_call_sync(bus->get(), "org.freedesktop.FileManager1",
                                                "/org/freedesktop/FileManager1", "org.freedesktop.FileManager1",
                                                "ShowItems", g_variant_new("(ass)", &uris, ""), nullptr,
                                                G_DBUS_CALL_FLAGS_NONE, -1, nullptr, &raw_error);
  GErrorPtr error{raw_error};
  g_dbus_connection_close_sync(bus->get(), nullptr, nullptr);
  if (!reply) return std::unexpected(std::string(error ? error->message : "the file manager did not answer"));
  g_variant_unref(reply);
  return {};
}

}  // namespace

std::expected<void, std::string> open_with_default_application(const LaunchTarget& target) {
  auto launcher = find_on_path(kDefaultLauncher);
  if (!launcher) return std::unexpected(std::move(launcher.error()));
  return spawn_detached(launch_command_line(std::move(*launcher), target));
}

std::expected<WaitedLaunch, std::string> open_with_program(std::string_view program, const LaunchTarget& target) {
  auto found = find_on_path(program);
  if (!found) return std::unexpected(std::move(found.error()));
  WaitedLaunch launch{.command_line = launch_command_line(std::move(*found), target), .wait_status = 0};
  std::vector<std::string> line = launch.command_line;
  std::vector<char*> argv = argv_of(line);
  GError* raw_error = nullptr;
  const gboolean ran = g_spawn_sync(nullptr, argv.data(), nullptr, kQuietChild, nullptr, nullptr, nullptr, nullptr,
                                    &launch.wait_status, &raw_error);
  GErrorPtr error{raw_error};
  if (!ran) return std::unexpected(std::string(error ? error->message : "the program could not be started"));
  return launch;
}

std::expected<void, std::string> reveal_in_file_manager(std::span<const std::string> canonical_paths) {
  if (show_items(canonical_paths)) return {};
  // No file manager took the request: its folder is the next best thing.
  const auto folder = reveal_fallback(canonical_paths);
  return folder ? open_with_default_application(*folder) : std::expected<void, std::string>{};
}

}  // namespace nuvri::platform
