/*
 * Registers services that offer at most a page script and handle no commands, so a call that names
 * one and passes the access check ends in the bridge's "Command ... not found" reply.
 */
#include "shell/builtin_services.h"

#include <memory>

#include "shell/shell_state.h"
#include "web/page_scripts.h"

namespace nuvri {
namespace {

// A service known by name and page script; its commands are added one
// service at a time.
class ScriptOnlyService final : public Service {
 public:
  ScriptOnlyService(std::string_view name, std::optional<std::string_view> script) : name_(name), script_(script) {}
  std::string_view name() const override { return name_; }
  std::optional<std::string> page_script() const override {
    if (!script_) return std::nullopt;
    return std::string(*script_);
  }
  // False with the reply left untouched tells the caller to send the not-found answer itself.
  bool handle(const ServiceCall&, Reply&) override { return false; }

 private:
  // Both views are kept without copying, so the text behind them must outlive the service; the
  // name literals below do.
  std::string_view name_;
  std::optional<std::string_view> script_;
};

}  // namespace

std::expected<void, std::string> register_builtin_services(ShellState& shell) {
  const std::pair<std::string_view, std::optional<std::string_view>> services[] = {
      {"path", path_constants_script()}, {"event", event_internals_script()}, {"window", std::nullopt},
      {"webview", std::nullopt},         {"app", std::nullopt},               {"resources", std::nullopt},
      {"image", std::nullopt},           {"menu", std::nullopt},
  };
  // The first failure ends the loop and is returned unchanged, leaving later services
  // unregistered.
  for (const auto& [name, script] : services) {
    if (auto added = shell.add_initialized_service(std::make_unique<ScriptOnlyService>(name, script)); !added) {
      return added;
    }
  }
  return {};
}

}  // namespace nuvri
