#pragma once
// The WKWebView the shell shows: while file drags are the shell's
// (dragDropEnabled), it answers the dragging-destination calls itself and
// reports them as the drag events of platform.h; the engine's own drag
// handling never sees the drag, so the page's HTML drop handlers get nothing.
#import <WebKit/WebKit.h>

#include "platform/platform.h"

@interface NuvriWebView : WKWebView
// Every drag is the shell's from now on.
- (void)takeDrags;
// Where the drags taken are reported.
- (void)reportDragsTo:(nuvri::platform::WindowEventHandler)onEvent;
// Stops reporting (the window is going); drags are still not the engine's.
- (void)stopReportingDrags;
@end
