#pragma once
// What the running shell shares between its windows, the bridge and the
// services. Windows, web views and services are touched on the main thread
// only; the service list and the window registry still sit behind their own
// locks because services running on the task pool look them up.
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "access/locality.h"
#include "platform/platform.h"
#include "shell/runtime/app_context.h"
#include "shell/bridge/application_commands.h"
#include "shell/bridge/dispatched_calls.h"
#include "shell/events/event_registry.h"
#include "shell/events/page_script_queue.h"
#include "shell/menu/menu_registry.h"
#include "shell/runtime/resource_table.h"
#include "shell/bridge/service.h"
#include "shell/runtime/task_pool.h"
#include "shell/windows/window_registry.h"
#include "web/events/channel_store.h"

namespace nuvri {

class ShellState {
 public:
  ShellState(AppContext context, std::unique_ptr<platform::Desktop> desktop, std::string invoke_key,
             std::string transport_script, ApplicationCommands command_handler);

  const AppContext& context() const { return context_; }
  AccessAuthority& authority() const { return *context_.authority; }
  platform::Desktop& desktop() const { return *desktop_; }
  platform::EventLoop& loop() const { return desktop_->event_loop(); }
  const std::string& invoke_key() const { return invoke_key_; }
  const std::string& transport_script() const { return transport_script_; }
  const ApplicationCommands& command_handler() const { return command_handler_; }
  // What counts as a local page: the front-end source's origin, else the local scheme.
  const LocalityBase& locality() const { return locality_; }
  // Data queued for channels until the page fetches it.
  ChannelDataStore& channel_data() { return channel_data_; }
  // Worker threads for service commands that block; their replies may come
  // from there.
  TaskPool& tasks() { return tasks_; }
  // The pages' event listeners.
  EventRegistry& events() { return events_; }
  const EventRegistry& events() const { return events_; }
  // Event deliveries and channel messages on their way into pages.
  PageScriptQueue& script_queue() { return script_queue_; }
  DispatchedCalls& dispatched_calls() { return dispatched_calls_; }

  // Services, in registration order.
  void add_service(std::unique_ptr<Service> service);
  // Adds the service and initialises it at once with its settings entry.
  std::expected<void, std::string> add_initialized_service(std::unique_ptr<Service> service);
  // Initialises, in registration order, every service not initialised yet.
  std::expected<void, std::string> initialize_services();
  template <typename Fn>
  auto with_service(std::string_view name, Fn&& fn) {
    std::scoped_lock lock(services_mutex_);
    Service* found = nullptr;
    for (const auto& entry : services_) {
      if (entry.service->name() == name) found = entry.service.get();
    }
    return fn(found);
  }
  std::vector<std::string> service_page_scripts() const;

  // Resources pages hold by id: the application's, and each window's.
  ResourceTable& resources() { return resources_; }
  ResourceTable& window_resources(std::string_view label);
  void clear_resources();

  // The application's menu and the windows' own menus.
  MenuRegistry& menus() { return menus_; }

  // The document in the web view `webview_label` is gone, replaced or closed:
  // its listeners, the channel data waiting for it and what is known of the
  // calls it made go with it.
  void forget_page(std::string_view webview_label);

  // Whether a page in the web view `webview_label` listens to `event`.
  bool page_listens(std::string_view event, std::string_view webview_label, const EventTarget& target) const;

  // Windows by label, each with its one web view.
  WindowRegistry& windows() { return windows_; }
  const WindowRegistry& windows() const { return windows_; }

 private:
  std::expected<void, std::string> initialize(Service& service);

  struct ServiceEntry {
    std::unique_ptr<Service> service;
    bool initialized = false;
  };

  AppContext context_;
  std::unique_ptr<platform::Desktop> desktop_;
  std::string invoke_key_;
  std::string transport_script_;
  ApplicationCommands command_handler_;
  LocalityBase locality_;
  ChannelDataStore channel_data_;
  EventRegistry events_;
  PageScriptQueue script_queue_{*this};
  DispatchedCalls dispatched_calls_;

  mutable std::mutex services_mutex_;
  std::vector<ServiceEntry> services_;

  ResourceTable resources_;
  std::mutex window_resources_mutex_;
  std::map<std::string, ResourceTable, std::less<>> window_resources_;

  WindowRegistry windows_;

  MenuRegistry menus_{*this};

  // Last, so it is destroyed first: its tasks may still use everything above.
  TaskPool tasks_;
};

}  // namespace nuvri
