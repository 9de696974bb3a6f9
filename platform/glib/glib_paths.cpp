/*
 * Maps each kind of system directory to an absolute path, taken from GLib, an environment variable
 * or the running executable's location. The switch at the end picks the source, and the small
 * helpers above it turn a missing or relative path into an empty optional. Results are copies, so
 * callers own them; whether the directory exists is not checked here.
 */
#include <glib.h>

#include "platform/glib/gobject_ptr.h"
#include "platform/paths.h"

namespace nuvri::platform {
namespace {

using glib::GCharPtr;

std::optional<std::string> absolute(const char* path) {
  if (path == nullptr || !g_path_is_absolute(path)) return std::nullopt;
  return std::string(path);
}

// Tests the base before joining, because g_build_filename ends its argument list at the first
// null: a null base would otherwise yield an empty path. With "/home/u" and ".local/bin" the
// result is "/home/u/.local/bin".
std::optional<std::string> below(const char* base, const char* child) {
  if (base == nullptr || !g_path_is_absolute(base)) return std::nullopt;
  GCharPtr path{g_build_filename(base, child, nullptr)};
  return std::string(path.get());
}

std::optional<std::string> special(GUserDirectory directory) { return absolute(g_get_user_special_dir(directory)); }

// A directory named by an environment variable only counts when it is absolute,
// as the XDG rules say.
std::optional<std::string> from_environment(const char* variable) { return absolute(g_getenv(variable)); }

// Follows the kernel's link to the running binary, so neither argv nor the working directory
// matters: "/opt/app/tool" gives "/opt/app". An unreadable link gives an empty result.
std::optional<std::string> program_directory() {
  GCharPtr target{g_file_read_link("/proc/self/exe", nullptr)};
  if (!target) return std::nullopt;
  GCharPtr directory{g_path_get_dirname(target.get())};
  return absolute(directory.get());
}

}  // namespace

std::optional<std::string> system_directory(SystemDirectory directory) {
  switch (directory) {
    case SystemDirectory::audio: return special(G_USER_DIRECTORY_MUSIC);
    case SystemDirectory::cache: return absolute(g_get_user_cache_dir());
    case SystemDirectory::config: return absolute(g_get_user_config_dir());
    case SystemDirectory::data:
    case SystemDirectory::local_data: return absolute(g_get_user_data_dir());
    case SystemDirectory::desktop: return special(G_USER_DIRECTORY_DESKTOP);
    case SystemDirectory::document: return special(G_USER_DIRECTORY_DOCUMENTS);
    case SystemDirectory::download: return special(G_USER_DIRECTORY_DOWNLOAD);
    case SystemDirectory::executable:
      // An unset or relative XDG_BIN_HOME falls through to the default under the home directory.
      if (auto bin = from_environment("XDG_BIN_HOME")) return bin;
      return below(g_get_home_dir(), ".local/bin");
    case SystemDirectory::font: return below(g_get_user_data_dir(), "fonts");
    case SystemDirectory::home: return absolute(g_get_home_dir());
    case SystemDirectory::log: return absolute(g_get_user_state_dir());
    case SystemDirectory::picture: return special(G_USER_DIRECTORY_PICTURES);
    case SystemDirectory::public_share: return special(G_USER_DIRECTORY_PUBLIC_SHARE);
    case SystemDirectory::resource: return program_directory();
    // Not GLib's g_get_user_runtime_dir: that one stands the cache directory in
    // when the session has no runtime directory, which is not the same place.
    case SystemDirectory::runtime: return from_environment("XDG_RUNTIME_DIR");
    case SystemDirectory::temp: return absolute(g_get_tmp_dir());
    case SystemDirectory::template_files: return special(G_USER_DIRECTORY_TEMPLATES);
    case SystemDirectory::video: return special(G_USER_DIRECTORY_VIDEOS);
  }
  // Reached only by a value that matches no case above.
  return std::nullopt;
}

}  // namespace nuvri::platform
