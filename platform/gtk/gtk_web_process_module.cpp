/*
 * Picks the folder the web-process extension is loaded from, by whether the running executable
 * lies under the build tree, and returns it only after finding the library file there.
 */
#include "platform/gtk/gtk_web_process_module.h"

#include <system_error>

namespace nuvri::platform::gtk {
namespace {

constexpr std::string_view kModuleFile = "libnuvri-web-process.so";

// Compares whole path components: for folder /a/build, /a/build/bin/app gives bin/app and counts
// as inside, while /a/build2/app gives ../build2/app and does not.
bool inside(const std::filesystem::path& path, const std::filesystem::path& folder) {
  const auto relative = path.lexically_relative(folder);
  return !relative.empty() && *relative.begin() != "..";
}

}  // namespace

std::expected<std::filesystem::path, std::string> web_process_module_dir() {
  std::error_code error;
  const auto program = std::filesystem::canonical("/proc/self/exe", error);
  if (error) return std::unexpected("cannot tell where the running program is: " + error.message());
  // The build tree need not exist, as weakly_canonical accepts missing parts; an error here
  // selects the installed folder. For /opt/x/bin/app that folder is looked up from /opt/x.
  const auto build_tree = std::filesystem::weakly_canonical(NUVRI_BUILD_TREE, error);
  const std::filesystem::path dir = !error && inside(program, build_tree)
                                        ? std::filesystem::path(NUVRI_BUILD_WEB_PROCESS_DIR)
                                        : program.parent_path().parent_path() / NUVRI_INSTALLED_WEB_PROCESS_DIR;
  // With the error argument a failed lookup yields false instead of throwing, so it ends in the
  // same message as a missing file.
  if (!std::filesystem::is_regular_file(dir / kModuleFile, error)) {
    return std::unexpected("the web-process extension is missing: no " + std::string(kModuleFile) + " in " +
                           dir.string());
  }
  return dir;
}

}  // namespace nuvri::platform::gtk
