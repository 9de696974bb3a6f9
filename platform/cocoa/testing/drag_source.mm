// A stand-in for a file manager in tests, on macOS: one window whose whole
// area starts a drag of the files named on the command line. A test moves
// the pointer with real input from here onto the shell; the drag runs in
// this process, so the test's own loop stays free to turn.
//
// Once its window is on the screen it tells the test on standard error
// "at <x> <y>": the centre of that area in Quartz's screen points (from the
// top left of the primary screen). It ends when the test is gone.
#import <AppKit/AppKit.h>
#include <unistd.h>

#if !defined(__APPLE__)
#import "platform/cocoa/testing/linux_check/probe_compat.h"
#endif

#include <cstdio>

@interface NuvriFileDragView : NSView <NSDraggingSource>
@property(nonatomic, copy) NSArray<NSURL*>* files;
@end

@implementation NuvriFileDragView {
  BOOL _dragging;
}

// The press that picks the files up also brings this application forward.
- (BOOL)acceptsFirstMouse:(NSEvent*)event {
  (void)event;
  return YES;
}

- (void)mouseDown:(NSEvent*)event {
  (void)event;
  _dragging = NO;
}

// The drag starts at the first move with the button held, as in a file manager.
- (void)mouseDragged:(NSEvent*)event {
  if (_dragging) return;
  _dragging = YES;
  NSMutableArray<NSDraggingItem*>* items = [NSMutableArray array];
  const NSPoint at = [self convertPoint:event.locationInWindow fromView:nil];
  for (NSURL* file in self.files) {
    NSDraggingItem* item = [[NSDraggingItem alloc] initWithPasteboardWriter:file];
    NSImage* icon = [NSWorkspace.sharedWorkspace iconForFile:file.path];
    [item setDraggingFrame:NSMakeRect(at.x, at.y, 32, 32) contents:icon];
    [items addObject:item];
  }
  [self beginDraggingSessionWithItems:items event:event source:self];
}

- (void)mouseUp:(NSEvent*)event {
  (void)event;
  _dragging = NO;
}

- (NSDragOperation)draggingSession:(NSDraggingSession*)session
    sourceOperationMaskForDraggingContext:(NSDraggingContext)context {
  (void)session;
  (void)context;
  return NSDragOperationCopy;
}

@end

int main(int argc, char** argv) {
  @autoreleasepool {
    NSApplication* application = [NSApplication sharedApplication];
    [application setActivationPolicy:NSApplicationActivationPolicyRegular];

    NSMutableArray<NSURL*>* files = [NSMutableArray array];
    for (int i = 1; i < argc; ++i) {
      [files addObject:[NSURL fileURLWithPath:[NSString stringWithUTF8String:argv[i]]]];
    }

    // Top left of the primary screen's visible area, out of the shell's way.
    NSScreen* primary = NSScreen.screens.firstObject;
    const NSRect visible = primary.visibleFrame;
    const NSRect frame = NSMakeRect(visible.origin.x, visible.origin.y + visible.size.height - 200, 200, 200);
    NSWindow* window = [[NSWindow alloc] initWithContentRect:frame
                                                   styleMask:NSWindowStyleMaskTitled
                                                     backing:NSBackingStoreBuffered
                                                       defer:NO];
    window.title = @"Drag source";
    window.releasedWhenClosed = NO;
    window.level = NSFloatingWindowLevel;
    NuvriFileDragView* view = [[NuvriFileDragView alloc] initWithFrame:NSMakeRect(0, 0, 200, 200)];
    view.files = files;
    window.contentView = view;
    [window orderFrontRegardless];
    // Deprecated in macOS 14 for -activate (14 and later only).
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wdeprecated-declarations"
    [application activateIgnoringOtherApps:YES];
#pragma clang diagnostic pop

    const NSRect area = [window contentRectForFrameRect:window.frame];
    const CGFloat top = primary.frame.size.height;
    std::fprintf(stderr, "at %d %d\n", static_cast<int>(area.origin.x + area.size.width / 2),
                 static_cast<int>(top - area.origin.y - area.size.height / 2));
    std::fflush(stderr);

    const pid_t test = getppid();
    [NSTimer scheduledTimerWithTimeInterval:0.2
                                    repeats:YES
                                      block:^(NSTimer*) {
                                        if (getppid() != test) [NSApp terminate:nil];
                                      }];
    [application run];
  }
  return 0;
}
