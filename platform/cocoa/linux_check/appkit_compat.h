// Linux-only: read by scripts/check-macos, never by a macOS build. GNUstep's
// AppKit headers stand in for Apple's there; this header declares the few
// names the backend uses that GNUstep 0.29 lacks, as Apple documents them,
// and makes the optional delegate methods the backend implements required,
// so that with -Werror=protocol a misspelt one fails the check instead of
// compiling into a method nobody ever calls. Every entry is a place where
// the check no longer sees the real API: keep it to what the code uses.
#pragma once

#if defined(__APPLE__)
#error "linux_check/ is for the Linux syntax check only; a macOS build uses the SDK's own headers"
#endif

// Apple's availability macros, for the declarations below and WebKit's.
#include "os/availability.h"

#ifdef __OBJC__

// GNUstep's delegate protocols come in under other names, so that the names
// the backend uses can be declared below as protocols of their own: GNUstep's
// as the base (its setters take those), plus the methods the backend
// implements, required.
#define NSApplicationDelegate GSNuvriApplicationDelegateBase
#define NSWindowDelegate GSNuvriWindowDelegateBase
#import <AppKit/AppKit.h>
#undef NSApplicationDelegate
#undef NSWindowDelegate

@protocol NSApplicationDelegate <GSNuvriApplicationDelegateBase>
@required
- (void)applicationDidFinishLaunching:(NSNotification*)notification;
- (BOOL)applicationShouldHandleReopen:(NSApplication*)sender hasVisibleWindows:(BOOL)flag;
- (NSApplicationTerminateReply)applicationShouldTerminate:(NSApplication*)sender;
- (void)applicationWillTerminate:(NSNotification*)notification;
- (void)application:(NSApplication*)sender openFiles:(NSArray<NSString*>*)filenames;
// macOS 10.13; GNUstep lacks it.
- (void)application:(NSApplication*)application openURLs:(NSArray<NSURL*>*)urls;
@end

@protocol NSWindowDelegate <GSNuvriWindowDelegateBase>
@required
- (BOOL)windowShouldClose:(NSWindow*)sender;
- (void)windowWillClose:(NSNotification*)notification;
- (void)windowDidBecomeKey:(NSNotification*)notification;
- (void)windowDidResignKey:(NSNotification*)notification;
- (void)windowDidMove:(NSNotification*)notification;
- (void)windowDidResize:(NSNotification*)notification;
- (void)windowDidChangeBackingProperties:(NSNotification*)notification;
@end

// ---- Grand Central Dispatch: GNUstep on Debian comes without it. On macOS
// the queues are Objective-C objects under ARC.
@protocol OS_dispatch_queue <NSObject>
@end
typedef NSObject<OS_dispatch_queue>* dispatch_queue_t;
typedef void (^dispatch_block_t)(void);
extern "C" dispatch_queue_t dispatch_get_main_queue(void);
extern "C" void dispatch_async(dispatch_queue_t queue, dispatch_block_t block);
@protocol OS_dispatch_semaphore <NSObject>
@end
typedef NSObject<OS_dispatch_semaphore>* dispatch_semaphore_t;
typedef unsigned long long dispatch_time_t;
#define DISPATCH_TIME_FOREVER (~0ull)
extern "C" dispatch_semaphore_t dispatch_semaphore_create(long value);
extern "C" long dispatch_semaphore_signal(dispatch_semaphore_t semaphore);
extern "C" long dispatch_semaphore_wait(dispatch_semaphore_t semaphore, dispatch_time_t timeout);

// ---- Foundation

@interface NSFileManager (NuvriAppleOnly)
- (NSArray<NSURL*>*)URLsForDirectory:(NSSearchPathDirectory)directory inDomains:(NSSearchPathDomainMask)domainMask;
@end
static const NSSearchPathDirectory NSSharedPublicDirectory = static_cast<NSSearchPathDirectory>(21);

// ---- AppKit: names from macOS 10.12 on, and members GNUstep does not have.

static const NSEventType NSEventTypeApplicationDefined = NSApplicationDefined;
typedef NSUInteger NSEventModifierFlags;
static const NSEventModifierFlags NSEventModifierFlagShift = NSShiftKeyMask;
static const NSEventModifierFlags NSEventModifierFlagControl = NSControlKeyMask;
static const NSEventModifierFlags NSEventModifierFlagOption = NSAlternateKeyMask;
static const NSEventModifierFlags NSEventModifierFlagCommand = NSCommandKeyMask;
static const NSUInteger NSEventMaskAny = NSUIntegerMax;

@interface NSApplication (NuvriAppleOnly)
- (BOOL)setActivationPolicy:(NSApplicationActivationPolicy)activationPolicy;
@property(strong) NSMenu* helpMenu;  // macOS 10.6
// Cooperative activation; activateIgnoringOtherApps: is deprecated from 14.0.
- (void)activate API_AVAILABLE(macos(14.0));
@end

// The bitmap format of an NSBitmapImageRep (GNUstep's older names).
static const NSBitmapFormat NSBitmapFormatAlphaNonpremultiplied = NSAlphaNonpremultipliedBitmapFormat;  // 10.10

@interface NSMenu (NuvriAppleOnly)
- (BOOL)popUpMenuPositioningItem:(NSMenuItem*)item atLocation:(NSPoint)location inView:(NSView*)view;  // 10.6
- (void)cancelTrackingWithoutAnimation;                                                                // 10.6
@end

// The About panel's option keys (macOS 10.13).
extern "C" NSString* const NSAboutPanelOptionApplicationName;
extern "C" NSString* const NSAboutPanelOptionApplicationVersion;

API_AVAILABLE(macos(10.15))
@interface NSWorkspaceOpenConfiguration : NSObject <NSCopying>
+ (instancetype)configuration;
@end

@interface NSWorkspace (NuvriAppleOnly)
- (NSURL*)URLForApplicationWithBundleIdentifier:(NSString*)bundleIdentifier;  // 10.6
- (void)activateFileViewerSelectingURLs:(NSArray<NSURL*>*)fileURLs;           // 10.6
- (NSRunningApplication*)openURLs:(NSArray<NSURL*>*)urls                       // 10.10
             withApplicationAtURL:(NSURL*)applicationURL
                          options:(NSWorkspaceLaunchOptions)options
                    configuration:(NSDictionary<NSString*, id>*)configuration
                            error:(NSError**)error;
- (void)openURLs:(NSArray<NSURL*>*)urls
    withApplicationAtURL:(NSURL*)applicationURL
           configuration:(NSWorkspaceOpenConfiguration*)configuration
       completionHandler:(void (^)(NSRunningApplication* app, NSError* error))completionHandler
    API_AVAILABLE(macos(10.15));
@end

// Standard editing actions GNUstep declares nowhere.
@protocol NuvriAppleOnlyEditingActions
- (void)redo:(id)sender;
@end

@interface NSScreen (NuvriAppleOnly)
@property(readonly, copy) NSString* localizedName API_AVAILABLE(macos(10.15));
@end

typedef NS_ENUM(NSInteger, NSWindowTabbingMode) {
  NSWindowTabbingModeAutomatic = 0,
  NSWindowTabbingModePreferred = 1,
  NSWindowTabbingModeDisallowed = 2,
};

@interface NSWindow (NuvriAppleOnly)
@property NSWindowTabbingMode tabbingMode;                       // macOS 10.12
@property(readonly, strong) NSAppearance* effectiveAppearance API_AVAILABLE(macos(10.14));
- (void)toggleFullScreen:(id)sender;                             // macOS 10.7
@end

@interface NSObject (NuvriAppleOnly)
- (void)removeObserver:(NSObject*)observer forKeyPath:(NSString*)keyPath context:(void*)context;
@end

// What the web view uses: dropped files, sheets.
extern "C" NSString* const NSPasteboardTypeFileURL;                // 10.13
extern "C" NSString* const NSPasteboardURLReadingFileURLsOnlyKey;  // 10.6

@interface NSPasteboard (NuvriWebViewAppleOnly)
- (NSArray*)readObjectsForClasses:(NSArray<Class>*)classArray options:(NSDictionary<NSString*, id>*)options;
@end

@interface NSWindow (NuvriWebViewAppleOnly)
- (void)endSheet:(NSWindow*)sheetWindow returnCode:(NSModalResponse)returnCode;  // 10.9
@end

@interface NSAlert (NuvriWebViewAppleOnly)
- (void)beginSheetModalForWindow:(NSWindow*)sheetWindow
               completionHandler:(void (^)(NSModalResponse returnCode))handler;  // 10.9
@end

#endif
