#pragma once
// Plain C++: included by the backend's Objective-C++ files only, but free of
// AppKit types so that it reads the same everywhere.
#include "platform/platform.h"

namespace nuvri::platform::cocoa {

// The application's run loop. The application object itself (NSApp, of the
// backend's own NSApplication subclass) and its delegate are made by
// create_desktop; they hand the launch and termination notices to the loop.
class CocoaEventLoop final : public EventLoop {
 public:
  CocoaEventLoop();
  ~CocoaEventLoop() override;
  CocoaEventLoop(const CocoaEventLoop&) = delete;
  CocoaEventLoop& operator=(const CocoaEventLoop&) = delete;

  void run(std::function<void()> on_launched) override;
  void quit() override;
  void post(std::function<void()> task) override;
  bool on_main_thread() const override;
  bool run_until(const std::function<bool()>& done, std::chrono::milliseconds timeout) override;

  // From the application delegate: launching has finished.
  void launched();
  // From the application delegate: the user or the system asks the
  // application to quit. True when the running loop takes it: the loop
  // stops, and the system's termination is answered "not now" as soon as
  // it waits for the answer, so that -run returns, the shell cleans up and
  // main returns. False when no loop runs: the application terminates at
  // once.
  bool take_termination();
  bool is_running() const { return running_; }

 private:
  std::function<void()> on_launched_;
  bool launched_ = false;
  bool running_ = false;
};

// The loop the application object reports to; null while none exists.
CocoaEventLoop* current_loop();

}  // namespace nuvri::platform::cocoa
