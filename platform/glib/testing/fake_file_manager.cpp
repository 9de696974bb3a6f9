// A stand-in for the desktop's file manager on a test's private session bus.
// It owns org.freedesktop.FileManager1 and appends one JSON line per call to
// the file named by its first argument, then answers as a file manager would.
//
// It tells the test on standard error "ready <pid> <bus address>" once it
// owns the name and "released" once it has given it up. SIGUSR1 gives the
// name up (no file manager on the bus), SIGUSR2 takes it again. It ends by
// itself when the process named by its second argument (the test) is gone,
// so that a test that dies leaves no bus behind.
#include <gio/gio.h>
#include <glib-unix.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

namespace {

constexpr const char* kInterfaceXml = R"(
<node>
  <interface name="org.freedesktop.FileManager1">
    <method name="ShowFolders"><arg type="as" direction="in"/><arg type="s" direction="in"/></method>
    <method name="ShowItems"><arg type="as" direction="in"/><arg type="s" direction="in"/></method>
    <method name="ShowItemProperties"><arg type="as" direction="in"/><arg type="s" direction="in"/></method>
  </interface>
</node>)";

struct FileManager {
  std::string record_path;
  pid_t watched = 0;
  guint owner_id = 0;
  GDBusNodeInfo* node = nullptr;
};

void say(const std::string& line) {
  std::fputs((line + "\n").c_str(), stderr);
  std::fflush(stderr);
}

void on_method_call(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* method,
                    GVariant* parameters, GDBusMethodInvocation* invocation, gpointer user_data) {
  const auto* manager = static_cast<const FileManager*>(user_data);
  GVariantIter* uris = nullptr;
  const gchar* startup_id = nullptr;
  g_variant_get(parameters, "(as&s)", &uris, &startup_id);
  nlohmann::json line{{"method", method}, {"uris", nlohmann::json::array()}, {"startup_id", startup_id}};
  const gchar* uri = nullptr;
  while (g_variant_iter_next(uris, "&s", &uri)) line["uris"].push_back(uri);
  g_variant_iter_free(uris);
  {
    std::ofstream out(manager->record_path, std::ios::app);
    out << line.dump() << '\n';
  }
  g_dbus_method_invocation_return_value(invocation, nullptr);
}

const GDBusInterfaceVTable vtable{on_method_call, nullptr, nullptr, {}};

void on_bus_acquired(GDBusConnection* connection, const gchar*, gpointer user_data) {
  auto* manager = static_cast<FileManager*>(user_data);
  GError* error = nullptr;
  g_dbus_connection_register_object(connection, "/org/freedesktop/FileManager1", manager->node->interfaces[0],
                                    &vtable, manager, nullptr, &error);
  if (error != nullptr) {
    say(std::string("cannot register: ") + error->message);
    std::exit(2);
  }
}

void on_name_acquired(GDBusConnection*, const gchar*, gpointer) {
  const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  say("ready " + std::to_string(getpid()) + " " + (address ? address : ""));
}

void on_name_lost(GDBusConnection*, const gchar*, gpointer) {
  say("lost the name");
  std::exit(1);
}

void own(FileManager& manager) {
  manager.owner_id = g_bus_own_name(G_BUS_TYPE_SESSION, "org.freedesktop.FileManager1",
                                    G_BUS_NAME_OWNER_FLAGS_DO_NOT_QUEUE, on_bus_acquired, on_name_acquired,
                                    on_name_lost, &manager, nullptr);
}

gboolean on_release(gpointer user_data) {
  auto* manager = static_cast<FileManager*>(user_data);
  if (manager->owner_id != 0) g_bus_unown_name(manager->owner_id);
  manager->owner_id = 0;
  // Unowning is only queued; a round trip makes sure the bus has seen it.
  GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
  if (bus != nullptr) {
    g_dbus_connection_flush_sync(bus, nullptr, nullptr);
    GVariant* id = g_dbus_connection_call_sync(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                               "org.freedesktop.DBus", "GetId", nullptr, nullptr,
                                               G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr);
    if (id != nullptr) g_variant_unref(id);
    g_object_unref(bus);
  }
  say("released");
  return G_SOURCE_CONTINUE;
}

gboolean on_take(gpointer user_data) {
  auto* manager = static_cast<FileManager*>(user_data);
  if (manager->owner_id == 0) own(*manager);
  return G_SOURCE_CONTINUE;
}

gboolean check_watched(gpointer user_data) {
  const auto* manager = static_cast<const FileManager*>(user_data);
  if (kill(manager->watched, 0) != 0) std::exit(0);
  return G_SOURCE_CONTINUE;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    say("usage: fake_file_manager <record file> <pid to outlive>");
    return 2;
  }
  FileManager manager{argv[1], static_cast<pid_t>(std::atol(argv[2])), 0, nullptr};
  GError* error = nullptr;
  manager.node = g_dbus_node_info_new_for_xml(kInterfaceXml, &error);
  if (manager.node == nullptr) {
    say(std::string("bad interface: ") + error->message);
    return 2;
  }
  g_unix_signal_add(SIGUSR1, on_release, &manager);
  g_unix_signal_add(SIGUSR2, on_take, &manager);
  g_timeout_add(200, check_watched, &manager);
  own(manager);
  GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
  g_main_loop_run(loop);
  g_main_loop_unref(loop);
  g_dbus_node_info_unref(manager.node);
  return 0;
}
