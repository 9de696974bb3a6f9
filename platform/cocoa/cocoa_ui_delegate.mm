#import "platform/cocoa/cocoa_ui_delegate.h"

#include "platform/common/request_policies.h"

using nuvri::platform::ScriptDialogKind;

@implementation NuvriUIDelegate {
  // One block per open panel; each ends its own.
  NSMutableArray<void (^)(void)>* _enders;
}

- (instancetype)init {
  if ((self = [super init])) _enders = [NSMutableArray array];
  return self;
}

- (void)endOpenRequests {
  NSArray<void (^)(void)>* enders = [_enders copy];
  [_enders removeAllObjects];
  for (void (^end)(void) in enders) end();
}

// --- New windows ------------------------------------------------------------

- (WKWebView*)webView:(WKWebView*)webView
    createWebViewWithConfiguration:(WKWebViewConfiguration*)configuration
               forNavigationAction:(WKNavigationAction*)navigationAction
                    windowFeatures:(WKWindowFeatures*)windowFeatures {
  // No page opens a window (decide_new_window): nil tells the engine none
  // was made, so window.open returns null and the page stays.
  return nil;
}

// --- Script dialogs -----------------------------------------------------------

- (void)webView:(WKWebView*)webView
    runJavaScriptAlertPanelWithMessage:(NSString*)message
                      initiatedByFrame:(WKFrameInfo*)frame
                     completionHandler:(void (^)(void))completionHandler {
  // Shown to nobody: the alert returns as if OK was pressed.
  completionHandler();
}

- (void)webView:(WKWebView*)webView
    runJavaScriptConfirmPanelWithMessage:(NSString*)message
                        initiatedByFrame:(WKFrameInfo*)frame
                       completionHandler:(void (^)(BOOL result))completionHandler {
  const auto answer = nuvri::platform::answer_script_dialog(ScriptDialogKind::confirm);
  completionHandler(answer.confirmed.value_or(false) ? YES : NO);
}

- (void)webView:(WKWebView*)webView
    runJavaScriptTextInputPanelWithPrompt:(NSString*)prompt
                              defaultText:(NSString*)defaultText
                         initiatedByFrame:(WKFrameInfo*)frame
                        completionHandler:(void (^)(NSString* result))completionHandler {
  // No text (answer_script_dialog): prompt() returns null.
  completionHandler(nil);
}

// --- Printing -----------------------------------------------------------------

// A page's print(), from any frame, reaches a UI delegate only through the
// engine's private delegate methods, and this delegate implements none of
// them (decide_print): the engine then returns to the page at once, shows no
// print panel and prints nothing.

// --- File inputs ------------------------------------------------------------

- (void)webView:(WKWebView*)webView
    runOpenPanelWithParameters:(WKOpenPanelParameters*)parameters
              initiatedByFrame:(WKFrameInfo*)frame
             completionHandler:(void (^)(NSArray<NSURL*>* URLs))completionHandler {
  NSWindow* window = webView.window;
  if (!window) {
    completionHandler(nil);
    return;
  }
  NSOpenPanel* panel = [NSOpenPanel openPanel];
  panel.canChooseFiles = YES;
  panel.allowsMultipleSelection = parameters.allowsMultipleSelection;
  if (@available(macOS 10.13.4, *)) {
    panel.canChooseDirectories = parameters.allowsDirectories;
  } else {
    panel.canChooseDirectories = NO;
  }
  __weak NSOpenPanel* weakPanel = panel;
  void (^end)(void) = ^{
    [weakPanel cancel:nil];
  };
  [_enders addObject:end];
  __weak NuvriUIDelegate* weakSelf = self;
  // The panel holds this handler only until it has run it.
  [panel beginSheetModalForWindow:window
                completionHandler:^(NSModalResponse result) {
                  [weakSelf forget:end];
                  completionHandler(result == NSModalResponseOK ? panel.URLs : nil);
                }];
}

// --- Camera and microphone --------------------------------------------------

// Asked only on macOS 12 and later; earlier systems never ask the delegate,
// and the engine denies capture by itself there. The engine asks only about
// the camera, the microphone or both, which are the user's question
// (decide_media_capture): asked in the engine's own prompt, which names the
// asking origin as the engine knows it and grants nothing by itself.
- (void)webView:(WKWebView*)webView
    requestMediaCapturePermissionForOrigin:(WKSecurityOrigin*)origin
                          initiatedByFrame:(WKFrameInfo*)frame
                                      type:(WKMediaCaptureType)type
                           decisionHandler:(void (^)(WKPermissionDecision decision))decisionHandler
    API_AVAILABLE(macos(12.0)) {
  decisionHandler(WKPermissionDecisionPrompt);
}

- (void)forget:(void (^)(void))end {
  [_enders removeObjectIdenticalTo:end];
}

@end
