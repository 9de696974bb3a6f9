// Linux-only stand-in for the WebKit framework's Objective-C interface, used by
// the syntax check of the macOS backend on machines without Apple's SDK. It
// declares exactly the classes, protocols, members and constants the backend
// uses, as Apple's public documentation gives them. The optional delegate
// methods the backend implements are declared @required here, so that with
// -Werror=protocol a misspelt one fails the check instead of compiling into
// a method the engine never calls.
//
// What it cannot show: drift from the real signatures and nullability, or an
// availability written wrong here; only a build against the real SDK does.
#pragma once
#if defined(__APPLE__)
#error "Linux-only check header: on Apple platforms the real WebKit framework is used"
#endif

#import <AppKit/AppKit.h>
#import <Foundation/Foundation.h>

// The availability of each declaration as WebKit's headers give it, so that
// the check's macOS 10.15 target refuses one used outside @available.
#import <os/availability.h>

// WKWebView is named by the scheme handler and delegate protocols before its own interface, which
// comes last, so it has to be declared up front.
@class WKWebView;
@class WKFrameInfo;
@class WKWebViewConfiguration;
@class WKNavigationAction;

// --- Errors ----------------------------------------------------------------

extern NSString* const WKErrorDomain;

// --- Content worlds, frames, origins ----------------------------------------

API_AVAILABLE(macos(11.0))
@interface WKContentWorld : NSObject
@property(class, nonatomic, readonly) WKContentWorld* pageWorld;
// Scripts run in pageWorld share their globals with the page's own scripts, so each side can see
// and overwrite what the other defines.
@end

@interface WKSecurityOrigin : NSObject
@property(nonatomic, readonly, copy) NSString* protocol;
@property(nonatomic, readonly, copy) NSString* host;
// Reads 0 when the origin uses its scheme's default port: https on 443 shows up as 0, not 443.
@property(nonatomic, readonly) NSInteger port;
@end

@interface WKFrameInfo : NSObject <NSCopying>
@property(nonatomic, readonly, getter=isMainFrame) BOOL mainFrame;
@property(nonatomic, readonly, copy) NSURLRequest* request;
@property(nonatomic, readonly) WKSecurityOrigin* securityOrigin;
@end

// --- User scripts and script messages ----------------------------------------

typedef NS_ENUM(NSInteger, WKUserScriptInjectionTime) {
  // With no explicit values the enum counts from zero: start is 0, end is 1.
  WKUserScriptInjectionTimeAtDocumentStart,
  WKUserScriptInjectionTimeAtDocumentEnd
};

// There are no setters, so source, timing and frame scope are fixed at init; a change means adding
// another script to the controller.
@interface WKUserScript : NSObject <NSCopying>
- (instancetype)initWithSource:(NSString*)source
                 injectionTime:(WKUserScriptInjectionTime)injectionTime
              forMainFrameOnly:(BOOL)forMainFrameOnly;
@end

@interface WKScriptMessage : NSObject
@property(nonatomic, readonly, copy) id body;
// Subframes can post messages too. A handler tells them from the main page through this object's
// mainFrame and securityOrigin.
@property(nonatomic, readonly, copy) WKFrameInfo* frameInfo;
// The name the handler was registered under, which lets one object serve several names.
@property(nonatomic, readonly, copy) NSString* name;
@end

@class WKUserContentController;

// The controller keeps a strong reference to its handler, so a handler that owns the web view
// forms a retain cycle until removeScriptMessageHandlerForName: breaks it. Registering a second
// handler under a name already in use raises an exception.
@protocol WKScriptMessageHandler <NSObject>
@required
- (void)userContentController:(WKUserContentController*)userContentController
      didReceiveScriptMessage:(WKScriptMessage*)message;
@end

@interface WKUserContentController : NSObject
- (void)addUserScript:(WKUserScript*)userScript;
- (void)addScriptMessageHandler:(id<WKScriptMessageHandler>)scriptMessageHandler name:(NSString*)name;
- (void)removeScriptMessageHandlerForName:(NSString*)name;
@end

// --- Scheme handlers ------------------------------------------------------

@protocol WKURLSchemeTask <NSObject>
@property(nonatomic, readonly, copy) NSURLRequest* request;
- (void)didReceiveResponse:(NSURLResponse*)response;
- (void)didReceiveData:(NSData*)data;
- (void)didFinish;
- (void)didFailWithError:(NSError*)error;
// The calls have a fixed order: a response first, then zero or more pieces of data, then
// didFinish. didFailWithError: may end the task earlier instead. A call out of order, or after the
// end, raises an exception.
@end

@protocol WKURLSchemeHandler <NSObject>
@required
- (void)webView:(WKWebView*)webView startURLSchemeTask:(id<WKURLSchemeTask>)urlSchemeTask;
- (void)webView:(WKWebView*)webView stopURLSchemeTask:(id<WKURLSchemeTask>)urlSchemeTask;
// After stopURLSchemeTask: the task must not be called again, not even to report failure, or it
// raises an exception. Work that answers asynchronously has to check for the stop before each
// call.
@end

// --- Configuration ----------------------------------------------------------

@interface WKWebsiteDataStore : NSObject
+ (WKWebsiteDataStore*)defaultDataStore;
// The default store keeps cookies and site data on disk, shared by the web views configured with
// it.
@end

@interface WKPreferences : NSObject
@property(nonatomic) BOOL javaScriptEnabled;
@property(nonatomic, getter=isElementFullscreenEnabled) BOOL elementFullscreenEnabled API_AVAILABLE(macos(12.3));
@end

API_AVAILABLE(macos(10.15))
@interface WKWebpagePreferences : NSObject
@property(nonatomic) BOOL allowsContentJavaScript API_AVAILABLE(macos(11.0));
// The class dates from 10.15 but allowsContentJavaScript from 11.0, so on 10.15 the switch to use
// is javaScriptEnabled in WKPreferences.
@end

@interface WKWebViewConfiguration : NSObject <NSCopying>
@property(nonatomic, strong) WKUserContentController* userContentController;
@property(nonatomic, strong) WKWebsiteDataStore* websiteDataStore;
@property(nonatomic, strong) WKPreferences* preferences;
@property(nonatomic, copy) WKWebpagePreferences* defaultWebpagePreferences API_AVAILABLE(macos(10.15));
- (void)setURLSchemeHandler:(id<WKURLSchemeHandler>)urlSchemeHandler forURLScheme:(NSString*)urlScheme;
// The web view copies its configuration at init, so scheme handlers must be set before the view is
// created. A scheme WebKit handles itself, such as https, or one registered twice raises an
// exception.
@end

// --- Navigation -------------------------------------------------------------

typedef NS_ENUM(NSInteger, WKNavigationType) {
  // Link activation is 0 and the values run up to 4 for a resubmitted form, while Other is -1, so
  // zero does not mean "no type".
  WKNavigationTypeLinkActivated,
  WKNavigationTypeFormSubmitted,
  WKNavigationTypeBackForward,
  WKNavigationTypeReload,
  WKNavigationTypeFormResubmitted,
  WKNavigationTypeOther = -1,
};

// Cancel is 0, so a zero-initialized policy refuses the navigation.
typedef NS_ENUM(NSInteger, WKNavigationActionPolicy) {
  WKNavigationActionPolicyCancel,
  WKNavigationActionPolicyAllow,
};

typedef NS_ENUM(NSInteger, WKNavigationResponsePolicy) {
  WKNavigationResponsePolicyCancel,
  WKNavigationResponsePolicyAllow,
};

// An opaque token: loadRequest: and reload return one, and didCommitNavigation: hands it back, so
// a caller can match them by identity.
@interface WKNavigation : NSObject
@end

@interface WKNavigationAction : NSObject
@property(nonatomic, readonly, copy) WKFrameInfo* targetFrame;
@property(nonatomic, readonly) WKNavigationType navigationType;
@property(nonatomic, readonly) NSEventModifierFlags modifierFlags;
@property(nonatomic, readonly) NSInteger buttonNumber;
@property(nonatomic, readonly) BOOL shouldPerformDownload API_AVAILABLE(macos(11.3));
// targetFrame is nil when the navigation asks for a new window. Messaging nil gives NO, so
// targetFrame.mainFrame alone cannot tell a new window from a subframe.
@end

@interface WKNavigationResponse : NSObject
@property(nonatomic, readonly, copy) NSURLResponse* response;
// NO for a type WebKit cannot display, such as a zip archive.
@property(nonatomic, readonly) BOOL canShowMIMEType;
@end

API_AVAILABLE(macos(11.3))
@interface WKDownload : NSObject
- (void)cancel:(void (^)(NSData* resumeData))completionHandler;
// resumeData is nil when the download cannot be resumed.
@end

@protocol WKNavigationDelegate <NSObject>
@required
- (void)webView:(WKWebView*)webView
    decidePolicyForNavigationAction:(WKNavigationAction*)navigationAction
                    decisionHandler:(void (^)(WKNavigationActionPolicy))decisionHandler;
- (void)webView:(WKWebView*)webView
    decidePolicyForNavigationResponse:(WKNavigationResponse*)navigationResponse
                      decisionHandler:(void (^)(WKNavigationResponsePolicy))decisionHandler;
- (void)webView:(WKWebView*)webView didCommitNavigation:(WKNavigation*)navigation;
- (void)webViewWebContentProcessDidTerminate:(WKWebView*)webView;
- (void)webView:(WKWebView*)webView
    navigationAction:(WKNavigationAction*)navigationAction
   didBecomeDownload:(WKDownload*)download API_AVAILABLE(macos(11.3));
- (void)webView:(WKWebView*)webView
    navigationResponse:(WKNavigationResponse*)navigationResponse
     didBecomeDownload:(WKDownload*)download API_AVAILABLE(macos(11.3));
// Each decision handler must be called exactly once, at once or later; dropping it uncalled raises
// an exception.
@end

// --- The UI delegate ----------------------------------------------------------

@interface WKWindowFeatures : NSObject
@end

@interface WKOpenPanelParameters : NSObject
@property(nonatomic, readonly) BOOL allowsMultipleSelection;
// 10.13.4 lies below the check's 10.15 target, so this needs no @available guard.
@property(nonatomic, readonly) BOOL allowsDirectories API_AVAILABLE(macos(10.13.4));
@end

typedef NS_ENUM(NSInteger, WKMediaCaptureType) {
  // These are not bit flags: camera is 0, microphone 1 and both 2, so compare for equality; or-ing
  // the first two gives 1, microphone alone.
  WKMediaCaptureTypeCamera,
  WKMediaCaptureTypeMicrophone,
  WKMediaCaptureTypeCameraAndMicrophone,
} API_AVAILABLE(macos(12.0));

typedef NS_ENUM(NSInteger, WKPermissionDecision) {
  // Zero is Prompt, which leaves the question to the user.
  WKPermissionDecisionPrompt,
  WKPermissionDecisionGrant,
  WKPermissionDecisionDeny,
} API_AVAILABLE(macos(12.0));

@protocol WKUIDelegate <NSObject>
@required
- (WKWebView*)webView:(WKWebView*)webView
    createWebViewWithConfiguration:(WKWebViewConfiguration*)configuration
               forNavigationAction:(WKNavigationAction*)navigationAction
                    windowFeatures:(WKWindowFeatures*)windowFeatures;
- (void)webView:(WKWebView*)webView
    runJavaScriptAlertPanelWithMessage:(NSString*)message
                      initiatedByFrame:(WKFrameInfo*)frame
                     completionHandler:(void (^)(void))completionHandler;
- (void)webView:(WKWebView*)webView
    runJavaScriptConfirmPanelWithMessage:(NSString*)message
                        initiatedByFrame:(WKFrameInfo*)frame
                       completionHandler:(void (^)(BOOL result))completionHandler;
- (void)webView:(WKWebView*)webView
    runJavaScriptTextInputPanelWithPrompt:(NSString*)prompt
                              defaultText:(NSString*)defaultText
                         initiatedByFrame:(WKFrameInfo*)frame
                        completionHandler:(void (^)(NSString* result))completionHandler;
- (void)webView:(WKWebView*)webView
    runOpenPanelWithParameters:(WKOpenPanelParameters*)parameters
              initiatedByFrame:(WKFrameInfo*)frame
             completionHandler:(void (^)(NSArray<NSURL*>* URLs))completionHandler;
- (void)webView:(WKWebView*)webView
    requestMediaCapturePermissionForOrigin:(WKSecurityOrigin*)origin
                          initiatedByFrame:(WKFrameInfo*)frame
                                      type:(WKMediaCaptureType)type
                           decisionHandler:(void (^)(WKPermissionDecision decision))decisionHandler
    API_AVAILABLE(macos(12.0));
// Completion handlers here must also run exactly once, as the page's script waits on its dialog. A
// nil string or nil URLs mean the user cancelled. Returning nil from
// createWebViewWithConfiguration: opens no window; a view returned instead must be built with the
// configuration passed in.
@end

// --- The view -----------------------------------------------------------------

@interface WKWebView : NSView
- (instancetype)initWithFrame:(NSRect)frame configuration:(WKWebViewConfiguration*)configuration;
// Both delegates are weak: the owner must hold them strongly, or the callbacks silently stop.
@property(nonatomic, weak) id<WKNavigationDelegate> navigationDelegate;
@property(nonatomic, weak) id<WKUIDelegate> UIDelegate;
@property(nonatomic, readonly, copy) NSURL* URL;
// Nil selects WebKit's default user agent.
@property(nonatomic, copy) NSString* customUserAgent;
@property(nonatomic) BOOL allowsLinkPreview;
@property(nonatomic, getter=isInspectable) BOOL inspectable API_AVAILABLE(macos(13.3));
- (WKNavigation*)loadRequest:(NSURLRequest*)request;
- (WKNavigation*)reload;
- (void)stopLoading;
- (void)evaluateJavaScript:(NSString*)javaScriptString completionHandler:(void (^)(id result, NSError* error))completionHandler;
- (void)callAsyncJavaScript:(NSString*)functionBody
                  arguments:(NSDictionary<NSString*, id>*)arguments
                    inFrame:(WKFrameInfo*)frame
             inContentWorld:(WKContentWorld*)contentWorld
          completionHandler:(void (^)(id result, NSError* error))completionHandler API_AVAILABLE(macos(11.0));
// callAsyncJavaScript: takes a function body, not an expression, and its arguments become local
// variables: "return a + b" with a = 1 and b = 2 yields 3. A nil frame means the main frame.
@end
