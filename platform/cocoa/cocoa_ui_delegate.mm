#import "platform/cocoa/cocoa_ui_delegate.h"

#include <string>

#import "platform/cocoa/cocoa_web_strings.h"
#include "platform/common/request_policies.h"

using nuvri::platform::ScriptDialogKind;
using nuvri::platform::cocoa::ns_string;
using nuvri::platform::cocoa::text_of;

namespace {

// "scheme://host[:port]" of the asking frame's origin, as platform/common
// words it for a prompt.
NSString* origin_text(WKSecurityOrigin* origin) {
  std::string url = text_of(origin.protocol) + "://" + text_of(origin.host);
  if (origin.port != 0) url += ":" + std::to_string(origin.port);
  return ns_string(nuvri::platform::origin_of(url + "/"));
}

}  // namespace

@implementation NuvriUIDelegate {
  // One block per open panel or prompt; each ends its own.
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
// and the engine denies capture by itself there.
- (void)webView:(WKWebView*)webView
    requestMediaCapturePermissionForOrigin:(WKSecurityOrigin*)origin
                          initiatedByFrame:(WKFrameInfo*)frame
                                      type:(WKMediaCaptureType)type
                           decisionHandler:(void (^)(WKPermissionDecision decision))decisionHandler
    API_AVAILABLE(macos(12.0)) {
  NSWindow* window = webView.window;
  if (!window) {
    decisionHandler(WKPermissionDecisionDeny);
    return;
  }
  NSString* what = type == WKMediaCaptureTypeCameraAndMicrophone ? @"camera and microphone"
                   : type == WKMediaCaptureTypeCamera             ? @"camera"
                                                                  : @"microphone";
  NSAlert* alert = [[NSAlert alloc] init];
  // The origin of the frame that asks, as the engine reports it.
  alert.messageText = [NSString stringWithFormat:@"%@ wants to use your %@", origin_text(origin), what];
  // The first button is the default one: Deny.
  [alert addButtonWithTitle:@"Deny"];
  [alert addButtonWithTitle:@"Allow"];
  __weak NSAlert* weakAlert = alert;
  __weak NSWindow* weakWindow = window;
  void (^end)(void) = ^{
    NSAlert* open = weakAlert;
    if (open) [weakWindow endSheet:open.window returnCode:NSAlertFirstButtonReturn];
  };
  [_enders addObject:end];
  __weak NuvriUIDelegate* weakSelf = self;
  [alert beginSheetModalForWindow:window
                completionHandler:^(NSModalResponse response) {
                  [weakSelf forget:end];
                  decisionHandler(response == NSAlertSecondButtonReturn ? WKPermissionDecisionGrant
                                                                        : WKPermissionDecisionDeny);
                }];
}

- (void)forget:(void (^)(void))end {
  [_enders removeObjectIdenticalTo:end];
}

@end
