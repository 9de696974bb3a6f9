#pragma once
#include <thread>

#include "platform/platform.h"

namespace nuvri::platform::gtk {

// Ends the running loop, if one runs; the shell's run then winds down.
void quit_running_loop();

class GtkEventLoop final : public EventLoop {
 public:
  void run(std::function<void()> on_launched) override;
  void quit() override;
  void post(std::function<void()> task) override;
  bool on_main_thread() const override;
  bool run_until(const std::function<bool()>& done, std::chrono::milliseconds timeout) override;

 private:
  // The loop is made on the thread that runs it (see create_desktop). Kept
  // rather than asked of the kernel: the bridge asks on every call.
  std::thread::id main_thread_ = std::this_thread::get_id();
};

}  // namespace nuvri::platform::gtk
