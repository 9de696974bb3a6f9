#pragma once
#import <AppKit/AppKit.h>

// The application object. Quitting (the Quit item, Cmd+Q, the system's
// quit request at log-out) arrives as -terminate:, which here stops the
// running loop instead of ending the process from inside it: the shell's
// run returns and cleans up, and only then is the system's own termination
// carried out (-finishTermination: will-terminate, then exit status 0).
@interface NuvriApplication : NSApplication
- (void)finishTermination;
@end

// Launch, re-open, termination and open requests.
@interface NuvriApplicationDelegate : NSObject <NSApplicationDelegate>
@end
