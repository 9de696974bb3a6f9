/*
 * Holds the shell's shared state together and carries out the steps that span several of its
 * parts. Services are listed first and initialised later in one pass, or initialised at once and
 * then listed; both ways go through initialize(), which picks out the service's own settings.
 * Resource tables are made per window label on demand, and a page that goes away is dropped from
 * every store that tracks it.
 */
#include "shell/runtime/shell_state.h"

namespace nuvri {
namespace {

// Only a front-end source that holds a Url sets the base; otherwise it keeps its defaults.
LocalityBase locality_of(const AppSettings& settings) {
  LocalityBase base;
  if (const auto& source = settings.build.frontEndSource) {
    if (const Url* url = std::get_if<Url>(&*source)) base.front_end_url = *url;
  }
  return base;
}

}  // namespace

// locality_ is worked out from the member context_, since the parameter has been moved from;
// context_ must stay declared before it.
ShellState::ShellState(AppContext context, std::unique_ptr<platform::Desktop> desktop, std::string invoke_key,
                       std::string transport_script, ApplicationCommands command_handler)
    : context_(std::move(context)),
      desktop_(std::move(desktop)),
      invoke_key_(std::move(invoke_key)),
      transport_script_(std::move(transport_script)),
      command_handler_(std::move(command_handler)),
      locality_(locality_of(context_.settings)) {}

void ShellState::add_service(std::unique_ptr<Service> service) {
  std::scoped_lock lock(services_mutex_);
  services_.push_back({std::move(service), false});
}

std::expected<void, std::string> ShellState::initialize(Service& service) {
  const auto& configured = context_.settings.services;
  const auto found = configured.find(std::string(service.name()));
  // A service with no entry of its own gets JSON null and runs on its defaults.
  const nlohmann::json settings = found == configured.end() ? nlohmann::json() : found->second;
  if (auto done = service.initialize(settings, *this); !done) {
    return std::unexpected("service " + std::string(service.name()) + ": " + done.error());
  }
  return {};
}

// Initialised before it is listed and without the lock, so a service that fails is destroyed and
// never found by name.
std::expected<void, std::string> ShellState::add_initialized_service(std::unique_ptr<Service> service) {
  if (auto done = initialize(*service); !done) return done;
  std::scoped_lock lock(services_mutex_);
  services_.push_back({std::move(service), true});
  return {};
}

std::expected<void, std::string> ShellState::initialize_services() {
  std::scoped_lock lock(services_mutex_);
  // Stops at the first failure; entries already marked are skipped if this is called again. The
  // lock is held throughout, so a service must not call with_service() from its initialize() here.
  for (ServiceEntry& entry : services_) {
    if (entry.initialized) continue;
    if (auto done = initialize(*entry.service); !done) return done;
    entry.initialized = true;
  }
  return {};
}

std::vector<std::string> ShellState::service_page_scripts() const {
  std::scoped_lock lock(services_mutex_);
  std::vector<std::string> scripts;
  for (const ServiceEntry& entry : services_) {
    if (auto script = entry.service->page_script()) scripts.push_back(std::move(*script));
  }
  return scripts;
}

ResourceTable& ShellState::window_resources(std::string_view label) {
  std::scoped_lock lock(window_resources_mutex_);
  // Made empty on first use. Map entries do not move, so the reference stays good while other
  // labels are added.
  return window_resources_[std::string(label)];
}

void ShellState::clear_resources() {
  resources_.clear();
  std::scoped_lock lock(window_resources_mutex_);
  // Empties the tables but keeps the entries, so references handed out earlier remain valid.
  for (auto& [label, table] : window_resources_) table.clear();
}

void ShellState::forget_page(std::string_view webview_label) {
  events_.remove_page(webview_label);
  channel_data_.drop_page(webview_label);
  dispatched_calls_.forget_page(webview_label);
}

bool ShellState::page_listens(std::string_view event, std::string_view webview_label,
                              const EventTarget& target) const {
  return events_.page_listens(event, webview_label, target);
}

}  // namespace nuvri
