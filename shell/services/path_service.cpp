#include "shell/services/path_service.h"

#include <array>
#include <filesystem>
#include <system_error>

#include "platform/paths.h"
#include "shell/services/path_operations.h"
#include "shell/runtime/shell_state.h"
#include "shell/services/service_args.h"
#include "shell/services/service_commands.h"
#include "web/scripts/page_scripts.h"

namespace nuvri {
namespace {

using platform::SystemDirectory;

// The page API's BaseDirectory numbers. The per-application directories are
// the system's directory with the application's identifier appended.
struct BaseDirectory {
  std::uint16_t number;
  std::string_view name;
  SystemDirectory system;
  bool per_application;
};

constexpr std::array<BaseDirectory, 23> kBaseDirectories{{
    {1, "audio", SystemDirectory::audio, false},
    {2, "cache", SystemDirectory::cache, false},
    {3, "config", SystemDirectory::config, false},
    {4, "data", SystemDirectory::data, false},
    {5, "local data", SystemDirectory::local_data, false},
    {6, "document", SystemDirectory::document, false},
    {7, "download", SystemDirectory::download, false},
    {8, "picture", SystemDirectory::picture, false},
    {9, "public", SystemDirectory::public_share, false},
    {10, "video", SystemDirectory::video, false},
    {11, "resource", SystemDirectory::resource, false},
    {12, "temp", SystemDirectory::temp, false},
    {13, "app config", SystemDirectory::config, true},
    {14, "app data", SystemDirectory::data, true},
    {15, "app local data", SystemDirectory::local_data, true},
    {16, "app cache", SystemDirectory::cache, true},
    {17, "app log", SystemDirectory::log, true},
    {18, "desktop", SystemDirectory::desktop, false},
    {19, "executable", SystemDirectory::executable, false},
    {20, "font", SystemDirectory::font, false},
    {21, "home", SystemDirectory::home, false},
    {22, "runtime", SystemDirectory::runtime, false},
    {23, "template", SystemDirectory::template_files, false},
}};

CommandResult path_result(std::expected<std::string, std::string> path) {
  if (!path) return std::unexpected(std::move(path.error()));
  return std::move(*path);
}

CommandResult resolve_directory(const ServiceCall& call) {
  auto number = arg<std::uint16_t>(call, "directory");
  if (!number) return std::unexpected(number.error());
  auto path = optional_arg<std::string>(call, "path");
  if (!path) return std::unexpected(path.error());

  const BaseDirectory* base = nullptr;
  for (const BaseDirectory& entry : kBaseDirectories) {
    if (entry.number == *number) base = &entry;
  }
  if (!base) return std::unexpected("unknown base directory " + std::to_string(*number));
  auto directory = platform::system_directory(base->system);
  if (!directory) return std::unexpected("this system has no " + std::string(base->name) + " directory");
  std::vector<std::string> parts{std::move(*directory)};
  if (base->per_application) parts.push_back(call.shell.context().settings.identifier);
  if (*path && !(*path)->empty()) {
    // The result is a path inside the base directory, whatever the page sends.
    if (!paths::stays_below(**path)) {
      return std::unexpected(std::string("the path must stay inside the base directory: no `..` and no leading `/`"));
    }
    parts.push_back(**path);
  }
  return paths::join(parts);
}

CommandResult resolve(const ServiceCall& call) {
  auto parts = arg<std::vector<std::string>>(call, "paths");
  if (!parts) return std::unexpected(parts.error());
  std::error_code error;
  const auto cwd = std::filesystem::current_path(error);
  if (error) return std::unexpected("cannot read the current directory: " + error.message());
  return paths::resolve(cwd.string(), *parts);
}

CommandResult join(const ServiceCall& call) {
  auto parts = arg<std::vector<std::string>>(call, "paths");
  if (!parts) return std::unexpected(parts.error());
  return paths::join(*parts);
}

// The operations on one path argument: `Op` gets the argument `path`.
template <CommandResult (*Op)(const ServiceCall&, const std::string&)>
CommandResult on_path(const ServiceCall& call) {
  auto path = arg<std::string>(call, "path");
  if (!path) return std::unexpected(path.error());
  return Op(call, *path);
}

CommandResult basename(const ServiceCall& call, const std::string& path) {
  auto suffix = optional_arg<std::string>(call, "ext");
  if (!suffix) return std::unexpected(suffix.error());
  return path_result(paths::basename(path, *suffix ? std::optional<std::string_view>(**suffix) : std::nullopt));
}

CommandResult dirname(const ServiceCall&, const std::string& path) { return path_result(paths::dirname(path)); }
CommandResult extname(const ServiceCall&, const std::string& path) { return path_result(paths::extname(path)); }
CommandResult normalize(const ServiceCall&, const std::string& path) { return paths::normalize(path); }
CommandResult is_absolute(const ServiceCall&, const std::string& path) { return paths::is_absolute(path); }

constexpr NamedCommand<CommandHandler> kCommands[] = {
    {"resolve_directory", answer_now<resolve_directory>},
    {"resolve", answer_now<resolve>},
    {"join", answer_now<join>},
    {"basename", answer_now<on_path<basename>>},
    {"dirname", answer_now<on_path<dirname>>},
    {"extname", answer_now<on_path<extname>>},
    {"normalize", answer_now<on_path<normalize>>},
    {"is_absolute", answer_now<on_path<is_absolute>>},
};

class PathService final : public Service {
 public:
  std::string_view name() const override { return "path"; }
  std::optional<std::string> page_script() const override { return std::string(path_constants_script()); }
  bool handle(const ServiceCall& call, Reply& reply) override { return run_command(kCommands, call, reply); }
};

}  // namespace

std::unique_ptr<Service> make_path_service() { return std::make_unique<PathService>(); }

}  // namespace nuvri
