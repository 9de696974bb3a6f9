#include "shell/services/path_service.h"

#include <array>
#include <filesystem>
#include <system_error>

#include "platform/paths.h"
#include "shell/services/path_operations.h"
#include "shell/runtime/shell_state.h"
#include "web/bridge/command_args.h"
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

template <typename T>
std::expected<T, std::string> arg(const ServiceCall& call, std::string_view key) {
  return read_arg<T>(call.command, key, call.call.body);
}

BridgeReply answer(const std::expected<std::string, std::string>& path) {
  return path ? BridgeReply::ok(*path) : BridgeReply::error(path.error());
}

std::expected<std::string, std::string> resolve_directory(const ServiceCall& call) {
  auto number = arg<std::uint16_t>(call, "directory");
  if (!number) return std::unexpected(number.error());
  auto path = read_optional_arg<std::string>(call.command, "path", call.call.body);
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

std::expected<std::string, std::string> resolve(const ServiceCall& call) {
  auto parts = arg<std::vector<std::string>>(call, "paths");
  if (!parts) return std::unexpected(parts.error());
  std::error_code error;
  const auto cwd = std::filesystem::current_path(error);
  if (error) return std::unexpected("cannot read the current directory: " + error.message());
  return paths::resolve(cwd.string(), *parts);
}

// The operations on one path argument.
std::optional<BridgeReply> single_path_command(const ServiceCall& call) {
  const std::string_view command = call.command;
  if (command != "basename" && command != "dirname" && command != "extname" && command != "normalize" &&
      command != "is_absolute") {
    return std::nullopt;
  }
  auto path = arg<std::string>(call, "path");
  if (!path) return BridgeReply::error(path.error());
  if (command == "dirname") return answer(paths::dirname(*path));
  if (command == "extname") return answer(paths::extname(*path));
  if (command == "normalize") return BridgeReply::ok(paths::normalize(*path));
  if (command == "is_absolute") return BridgeReply::ok(paths::is_absolute(*path));
  auto suffix = read_optional_arg<std::string>(call.command, "ext", call.call.body);
  if (!suffix) return BridgeReply::error(suffix.error());
  return answer(paths::basename(*path, *suffix ? std::optional<std::string_view>(**suffix) : std::nullopt));
}

class PathService final : public Service {
 public:
  std::string_view name() const override { return "path"; }
  std::optional<std::string> page_script() const override { return std::string(path_constants_script()); }

  bool handle(const ServiceCall& call, Reply& reply) override {
    if (call.command == "resolve_directory") {
      reply(answer(resolve_directory(call)));
    } else if (call.command == "resolve") {
      reply(answer(resolve(call)));
    } else if (call.command == "join") {
      auto parts = arg<std::vector<std::string>>(call, "paths");
      reply(parts ? BridgeReply::ok(paths::join(*parts)) : BridgeReply::error(parts.error()));
    } else if (auto single = single_path_command(call)) {
      reply(std::move(*single));
    } else {
      return false;
    }
    return true;
  }
};

}  // namespace

std::unique_ptr<Service> make_path_service() { return std::make_unique<PathService>(); }

}  // namespace nuvri
