#pragma once
#include <expected>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "shell/runtime/app_context.h"
#include "shell/bridge/application_commands.h"
#include "shell/bridge/service.h"

namespace nuvri {

class ShellApp;

using DesktopFactory = std::function<std::expected<std::unique_ptr<platform::Desktop>, std::string>()>;

// Collects what the application adds to the shell before it is built.
// Creating it draws the launch's invoke key and renders the bridge's
// transport script with it.
class ShellBuilder {
 public:
  static std::expected<ShellBuilder, std::string> create();

  ShellBuilder& add_service(std::unique_ptr<Service> service);
  ShellBuilder& set_command_handler(ApplicationCommands handler);

  // Builds the application on the calling (main) thread. The desktop factory
  // connects to the windowing system; the shell's unit tests pass the fake
  // desktop of platform/fake.
  std::expected<std::unique_ptr<ShellApp>, std::string> build(AppContext context, const DesktopFactory& desktop) &&;

 private:
  ShellBuilder() = default;
  std::string invoke_key_;
  std::string transport_script_;
  std::vector<std::unique_ptr<Service>> services_;
  ApplicationCommands command_handler_;
};

}  // namespace nuvri
