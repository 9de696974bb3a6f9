#include "shell/runtime/builder.h"

#include "shell/bridge/builtin_services.h"
#include "shell/services/channel_service.h"
#include "shell/menu/menu_registry.h"
#include "platform/menu.h"
#include "shell/runtime/shell_app.h"
#include "web/bridge/invoke_key.h"
#include "web/scripts/page_scripts.h"

namespace nuvri {

std::expected<ShellBuilder, std::string> ShellBuilder::create() {
  auto key = generate_invoke_key();
  if (!key) return std::unexpected(key.error());
  ShellBuilder builder;
  builder.invoke_key_ = std::move(*key);
  builder.transport_script_ = render_transport_script(builder.invoke_key_);
  return builder;
}

ShellBuilder& ShellBuilder::add_service(std::unique_ptr<Service> service) {
  services_.push_back(std::move(service));
  return *this;
}

ShellBuilder& ShellBuilder::set_command_handler(ApplicationCommands handler) {
  command_handler_ = std::move(handler);
  return *this;
}

std::expected<std::unique_ptr<ShellApp>, std::string> ShellBuilder::build(AppContext context,
                                                                          const DesktopFactory& desktop) && {
  // What a bundle says elsewhere: the name the desktop then reports, and the
  // desktop entry the windows belong to. Both are given before the desktop
  // connects, because a toolkit may stamp them on what it makes as it
  // connects (GTK's client leader window carries the program's class from
  // then on).
  platform::set_application_name(context.package.name);
  platform::set_desktop_entry(platform::desktop_entry_names(context.settings));
  auto connected = desktop();
  if (!connected) return std::unexpected("cannot create the event loop: " + connected.error());
  auto state = std::make_unique<ShellState>(std::move(context), std::move(*connected), std::move(invoke_key_),
                                            std::move(transport_script_), std::move(command_handler_));
  if (auto installed = install_default_menu(*state); !installed) return std::unexpected(installed.error());
  // The application's services come first and are set up last.
  for (auto& service : services_) state->add_service(std::move(service));
  if (auto registered = register_builtin_services(*state); !registered) return std::unexpected(registered.error());
  state->add_service(make_channel_service());
  if (auto initialized = state->initialize_services(); !initialized) return std::unexpected(initialized.error());
  return std::make_unique<ShellApp>(std::move(state));
}

}  // namespace nuvri
