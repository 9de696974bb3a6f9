#import <AppKit/AppKit.h>

#include <utility>

#include "platform/cocoa/cocoa_application.h"
#include "platform/cocoa/cocoa_event_loop.h"
#include "platform/menu.h"

namespace nuvri::platform::cocoa {
namespace {

CocoaEventLoop* running_loop = nullptr;

// An event of the application's own, so that -run notices a stop at once
// instead of at the next real event.
void wake_application() {
  NSEvent* wake = [NSEvent otherEventWithType:NSEventTypeApplicationDefined
                                     location:NSZeroPoint
                                modifierFlags:0
                                    timestamp:0
                                 windowNumber:0
                                      context:nil
                                      subtype:0
                                        data1:0
                                        data2:0];
  [NSApp postEvent:wake atStart:NO];
}

}  // namespace

CocoaEventLoop* current_loop() { return running_loop; }

CocoaEventLoop::CocoaEventLoop() { running_loop = this; }

CocoaEventLoop::~CocoaEventLoop() {
  if (running_loop == this) running_loop = nullptr;
}

void CocoaEventLoop::run(std::function<void()> on_launched) {
  on_launched_ = std::move(on_launched);
  // The first -run finishes launching and the delegate hears of it; a later
  // run (a second shell in one process) is past that point already.
  if (launched_) post([this] { launched(); });
  running_ = true;
  @autoreleasepool {
    [NSApp run];
  }
  running_ = false;
}

void CocoaEventLoop::launched() {
  launched_ = true;
  if (auto task = std::exchange(on_launched_, nullptr)) task();
}

bool CocoaEventLoop::take_termination() {
  if (!running_) return false;
  // -terminate: ends with exit(), which would skip everything the shell does
  // once the loop has ended. Deferred (NSTerminateLater), it waits for the
  // answer in a run loop of its own (the modal panel mode, one of the common
  // modes that serve the main queue): the answer comes from there, once
  // -terminate: waits for it. Only then is -run stopped, from the next turn
  // of the main queue, so that the stop is not taken by that wait.
  dispatch_async(dispatch_get_main_queue(), ^{
    [NSApp replyToApplicationShouldTerminate:NO];
    dispatch_async(dispatch_get_main_queue(), ^{
      if (CocoaEventLoop* loop = current_loop()) loop->quit();
    });
  });
  return true;
}

void CocoaEventLoop::quit() {
  if (!running_) return;
  [NSApp stop:nil];
  wake_application();
}

void CocoaEventLoop::post(std::function<void()> task) {
  // Always queued, never run inline, even on the main thread. The main queue
  // is served by the main run loop in its common modes, so tasks also run
  // while a menu is tracked or a modal panel is up.
  auto owned = std::make_shared<std::function<void()>>(std::move(task));
  dispatch_async(dispatch_get_main_queue(), ^{
    (*owned)();
  });
}

bool CocoaEventLoop::on_main_thread() const { return [NSThread isMainThread]; }

bool CocoaEventLoop::run_until(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
  // Windows need a launched application; a test that drives the loop step
  // by step may never call run().
  if (!launched_) [NSApp finishLaunching];
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  bool satisfied = done();
  while (!satisfied && std::chrono::steady_clock::now() < deadline) {
    @autoreleasepool {
      // Waiting for an event turns the run loop, which also serves the main
      // queue; the short limit lets the deadline be seen when nothing happens.
      NSEvent* event = [NSApp nextEventMatchingMask:NSEventMaskAny
                                          untilDate:[NSDate dateWithTimeIntervalSinceNow:0.01]
                                             inMode:NSDefaultRunLoopMode
                                            dequeue:YES];
      if (event) [NSApp sendEvent:event];
    }
    satisfied = done();
  }
  return satisfied;
}

}  // namespace nuvri::platform::cocoa

using nuvri::platform::cocoa::current_loop;

@implementation NuvriApplication
@end

@implementation NuvriApplicationDelegate

- (void)applicationDidFinishLaunching:(NSNotification*)notification {
  (void)notification;
  // A regular application: a Dock icon and the menu bar. Activated even when
  // another application is active, as a program the user just started is.
  nuvri::platform::activate_application();
  if (nuvri::platform::cocoa::CocoaEventLoop* loop = current_loop()) loop->launched();
}

- (BOOL)applicationShouldHandleReopen:(NSApplication*)sender hasVisibleWindows:(BOOL)flag {
  (void)sender;
  // The system's own flag: its standard re-open handling when a window is
  // visible, nothing more when none is (a minimised window stays so).
  return flag;
}

- (NSApplicationTerminateReply)applicationShouldTerminate:(NSApplication*)sender {
  (void)sender;
  // Quit, Cmd+Q and the system's quit request: the running loop ends instead
  // (take_termination), so the shell cleans up and main returns 0. With no
  // loop running there is nothing to clean up.
  nuvri::platform::cocoa::CocoaEventLoop* loop = current_loop();
  return loop && loop->take_termination() ? NSTerminateLater : NSTerminateNow;
}

- (void)applicationWillTerminate:(NSNotification*)notification {
  (void)notification;
  // Reached only when no loop ran: the system ends the process with status 0.
}

// The program declares no documents or URL schemes; requests to open files
// or URLs with it are answered and otherwise ignored.
- (void)application:(NSApplication*)sender openFiles:(NSArray<NSString*>*)filenames {
  (void)filenames;
  [sender replyToOpenOrPrint:NSApplicationDelegateReplyCancel];
}

- (void)application:(NSApplication*)application openURLs:(NSArray<NSURL*>*)urls {
  (void)application;
  (void)urls;
}

@end
