#pragma once
// The web view's WKUIDelegate: no new windows, no printing, script dialogs
// answered at once without showing anything, the system's open panel for
// file inputs and the engine's own permission prompt for the camera and
// microphone. The panel belongs to the document that asked: when another
// document commits it ends, cancelled.
#import <WebKit/WebKit.h>

@interface NuvriUIDelegate : NSObject <WKUIDelegate>
// Ends whatever the document before asked for and is still open.
- (void)endOpenRequests;
@end
