// Linux-only: read by scripts/check-macos, never by a macOS build. What the
// test probe and its drag source use that GNUstep 0.29 lacks, as Apple
// documents it: the Quartz event calls that post real input (CoreGraphics,
// CGEvent.h and CGEventTypes.h), the AppKit names of drag sessions (macOS
// 10.7) and the activation policy (10.6; the backend's appkit_compat.h may
// declare it too, which the compiler takes as the same method). It stays
// apart from appkit_compat.h so that the probe's needs stay out of the
// backend's check. Keep it to what platform/cocoa/testing/ uses.
#pragma once

#if defined(__APPLE__)
#error "linux_check/ is for the Linux syntax check only; a macOS build uses the SDK's own headers"
#endif

#include <cstdint>

#import <AppKit/AppKit.h>

extern "C" {

typedef struct CGPoint {
  CGFloat x;
  CGFloat y;
} CGPoint;

typedef struct __CGEvent* CGEventRef;
typedef struct __CGEventSource* CGEventSourceRef;
typedef const void* CFTypeRef;
typedef unsigned short UniChar;
typedef unsigned long UniCharCount;
typedef uint16_t CGKeyCode;
typedef uint64_t CGEventFlags;

typedef uint32_t CGEventType;
enum : CGEventType {
  kCGEventLeftMouseDown = 1,
  kCGEventLeftMouseUp = 2,
  kCGEventRightMouseDown = 3,
  kCGEventRightMouseUp = 4,
  kCGEventMouseMoved = 5,
  kCGEventLeftMouseDragged = 6,
  kCGEventRightMouseDragged = 7,
  kCGEventKeyDown = 10,
  kCGEventKeyUp = 11,
  kCGEventOtherMouseDown = 25,
  kCGEventOtherMouseUp = 26,
  kCGEventOtherMouseDragged = 27,
};

typedef uint32_t CGMouseButton;
enum : CGMouseButton { kCGMouseButtonLeft = 0, kCGMouseButtonRight = 1, kCGMouseButtonCenter = 2 };

typedef uint32_t CGEventTapLocation;
enum : CGEventTapLocation { kCGHIDEventTap = 0 };

typedef uint32_t CGEventField;
enum : CGEventField { kCGMouseEventClickState = 1 };

enum : CGEventFlags {
  kCGEventFlagMaskShift = 0x00020000,
  kCGEventFlagMaskControl = 0x00040000,
  kCGEventFlagMaskAlternate = 0x00080000,
  kCGEventFlagMaskCommand = 0x00100000,
};

CGEventRef CGEventCreateMouseEvent(CGEventSourceRef source, CGEventType mouseType, CGPoint mouseCursorPosition,
                                   CGMouseButton mouseButton);
CGEventRef CGEventCreateKeyboardEvent(CGEventSourceRef source, CGKeyCode virtualKey, bool keyDown);
void CGEventSetFlags(CGEventRef event, CGEventFlags flags);
void CGEventSetIntegerValueField(CGEventRef event, CGEventField field, int64_t value);
void CGEventKeyboardSetUnicodeString(CGEventRef event, UniCharCount stringLength, const UniChar* unicodeString);
void CGEventPost(CGEventTapLocation tap, CGEventRef event);
// macOS 10.15: whether this process may post events.
bool CGPreflightPostEventAccess(void);
void CFRelease(CFTypeRef cf);

}  // extern "C"

@interface NSDraggingItem : NSObject
- (instancetype)initWithPasteboardWriter:(id<NSPasteboardWriting>)pasteboardWriter;
- (void)setDraggingFrame:(NSRect)frame contents:(id)contents;
@end

@interface NSView (NuvriProbeAppleOnly)
- (NSDraggingSession*)beginDraggingSessionWithItems:(NSArray<NSDraggingItem*>*)items
                                              event:(NSEvent*)event
                                             source:(id<NSDraggingSource>)source;
@end

// On macOS NSURL writes itself to a pasteboard (a file URL as a file).
@interface NSURL (NuvriProbeAppleOnly) <NSPasteboardWriting>
@end

@interface NSApplication (NuvriProbeAppleOnly)
- (BOOL)setActivationPolicy:(NSApplicationActivationPolicy)activationPolicy;
@end
