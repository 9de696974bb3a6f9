#pragma once
#import <AppKit/AppKit.h>

// The application object, of the backend's own class so that the desktop
// can tell it made NSApp itself.
@interface NuvriApplication : NSApplication
@end

// Launch, re-open, termination and open requests. Quitting (the Quit item,
// Cmd+Q, the system's quit request) asks -applicationShouldTerminate:, which
// defers the termination and stops the running loop instead of letting
// -terminate: end the process from inside it: the shell's run returns and
// cleans up, and main returns 0.
@interface NuvriApplicationDelegate : NSObject <NSApplicationDelegate>
@end
