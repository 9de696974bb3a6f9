#pragma once
#include "platform/platform.h"

namespace nuvri::platform::gtk {

class GtkEventLoop final : public EventLoop {
 public:
  void run(std::function<void()> on_launched) override;
  void quit() override;
  void post(std::function<void()> task) override;
  bool on_main_thread() const override;
  bool run_until(const std::function<bool()>& done, std::chrono::milliseconds timeout) override;
};

}  // namespace nuvri::platform::gtk
