#import "platform/cocoa/cocoa_webview.h"

#import <AppKit/AppKit.h>
#import <WebKit/WebKit.h>

#include <cmath>
#include <map>
#include <memory>
#include <random>
#include <utility>

#import "platform/cocoa/cocoa_drag.h"
#import "platform/cocoa/cocoa_navigation_delegate.h"
#import "platform/cocoa/cocoa_scheme_handler.h"
#import "platform/cocoa/cocoa_script_messages.h"
#import "platform/cocoa/cocoa_ui_delegate.h"
#import "platform/cocoa/cocoa_web_strings.h"

#include "platform/common/document_identity.h"
#include "platform/common/page_evaluation.h"
#include "platform/common/request_policies.h"

// How a call, a reply and an evaluation are tied to the document they belong
// to, on an engine with no web-process hook and, before macOS 11, no script
// worlds of its own:
//
// - The backend's first document-start script (document_identity.js, main
//   frame only, before the shell's scripts and the page's) makes a random id
//   for the document, defines window.__SHELL_DOCUMENT__ and a frozen
//   window.ipc from it (own properties of window, neither writable nor
//   configurable, built from functions read before any page script ran), and
//   announces the document to the "ipc" message handler.
// - The handler takes who sent a message from the engine, never from the
//   message: WKScriptMessage.frameInfo gives the sending frame, and only the
//   main frame counts; its security origin (and its URL where that lies in
//   the origin) is what a call is judged by. The web view's URL is never
//   read for a decision: it moves ahead of the document while a navigation
//   is under way, and that is the moment a remote page redirected toward the
//   local one would call.
// - The id is the page's own word, so it decides nothing about access: it
//   only routes. Any script of a page can post to the handler directly and
//   claim any id; a forged post is still judged by its own frame's origin,
//   and a forged announcement makes the shell take a document of that
//   frame's origin, with that id, as the current one: what the page can
//   confuse is the routing of its own replies and whether its own scheme
//   calls find their document. It cannot make a later document's replies
//   come to it: an announcement it posts reaches this handler before the
//   engine reports the next document's commit (one connection per content
//   process, in order; the page of a process swapped out at a cross-site
//   navigation no longer delivers to this view), and the next document
//   announces itself after that commit. A remote page cannot learn a local
//   document's id either (ids are random and stay in their document).
// - What is meant for a document is evaluated in it only when the page
//   itself, at that moment, holds that id (page_evaluation.h): a reply
//   racing a navigation, a redirect or a reload lands in the new document,
//   finds another id and does nothing; a hostile page can neither rewrite
//   nor shadow the id, and no page function runs to compare it. Frames
//   inside the page get no window.ipc, and their posts are dropped. A
//   document restored from the page cache runs no document-start script, so
//   it announces itself again on its pageshow.
// - Replies for a document are evaluated only while it is the one last
//   announced, and only if the page agrees; either check alone would leave a
//   gap (the engine may have committed the next document before its
//   announcement arrives here; a late announcement may name a document
//   already gone).

using nuvri::platform::EvaluationResult;
using nuvri::platform::kDocumentGone;
using nuvri::platform::kWebViewGone;

namespace nuvri::platform::cocoa {

struct CocoaWebView::Cocoa {
  NuvriWebView* view;
  WKUserContentController* content;
  NuvriScriptMessages* messages;
  NuvriNavigationDelegate* navigation;
  NuvriUIDelegate* ui;
  NSMutableArray<NuvriSchemeHandler*>* schemes;
  // Before macOS 11: the asynchronous calls whose result the page is still
  // to post, by a random number each (a page can post a result for a call
  // only while it is pending, and only the document it was made in: pending
  // calls fail when the next document commits).
  std::map<std::uint64_t, std::function<void(EvaluationResult)>> settling;
  std::mt19937_64 call_numbers{std::random_device{}()};
};

namespace {

WKUserScript* document_start_script(NSString* source) {
  return [[WKUserScript alloc] initWithSource:source
                                injectionTime:WKUserScriptInjectionTimeAtDocumentStart
                             forMainFrameOnly:YES];
}

// The exception's message where the engine gives it, else its description.
std::string error_text(NSError* error) {
  id message = error.userInfo[@"WKJavaScriptExceptionMessage"];
  if ([message isKindOfClass:[NSString class]]) return text_of(static_cast<NSString*>(message));
  return text_of(error.localizedDescription);
}

using ResultCallback = std::shared_ptr<std::function<void(EvaluationResult)>>;

// The engine calls back on the main thread, after the evaluating call has
// returned, once.
void (^reader(ResultCallback callback))(id, NSError*) {
  return ^(id result, NSError* error) {
    if (error) {
      (*callback)(std::unexpected(error_text(error)));
      return;
    }
    if ([result isKindOfClass:[NSString class]]) {
      (*callback)(read_script_result(text_of(static_cast<NSString*>(result))));
    } else {
      (*callback)(read_script_result(std::nullopt));
    }
  };
}

}  // namespace

CocoaWebView::CocoaWebView(EventLoop& loop, WebViewOptions options)
    : DocumentWebView(std::move(options)), loop_(loop), cocoa_(std::make_unique<Cocoa>()) {
  WKWebViewConfiguration* configuration = [[WKWebViewConfiguration alloc] init];
  // Cookies and storage live in the system's default persistent store.
  configuration.websiteDataStore = [WKWebsiteDataStore defaultDataStore];
  if (@available(macOS 11.0, *)) {
    configuration.defaultWebpagePreferences.allowsContentJavaScript = this->options().javascript_enabled;
  } else {
    configuration.preferences.javaScriptEnabled = this->options().javascript_enabled;
  }
  // Off by default already; set from the shared rule so that the two
  // backends cannot drift. Before macOS 12.3 the engine keeps it off itself.
  if (@available(macOS 12.3, *)) {
    configuration.preferences.elementFullscreenEnabled = decide_element_full_screen() == PolicyAnswer::use;
  }

  WKUserContentController* content = [[WKUserContentController alloc] init];
  [content addUserScript:document_start_script(ns_string(document_identity_script()))];
  for (const std::string& script : this->options().document_start_scripts) {
    [content addUserScript:document_start_script(ns_string(script))];
  }
  cocoa_->messages = [[NuvriScriptMessages alloc] initWithWebView:this];
  [content addScriptMessageHandler:cocoa_->messages name:@"ipc"];
  configuration.userContentController = content;
  cocoa_->content = content;

  cocoa_->schemes = [NSMutableArray array];
  for (const RoutedScheme& scheme : routed_schemes()) {
    NuvriSchemeHandler* handler = [[NuvriSchemeHandler alloc] initWithLoop:loop_ handler:scheme.handler];
    [configuration setURLSchemeHandler:handler forURLScheme:ns_string(scheme.scheme)];
    [cocoa_->schemes addObject:handler];
  }

  NuvriWebView* view = [[NuvriWebView alloc] initWithFrame:NSMakeRect(0, 0, 800, 600) configuration:configuration];
  view.autoresizingMask = NSViewWidthSizable | NSViewHeightSizable;
  if (this->options().user_agent) view.customUserAgent = ns_string(*this->options().user_agent);
  view.allowsLinkPreview = YES;
  // The inspector stays off unless the settings ask for it; even then the
  // public interface only lets it attach (Safari's Develop menu), it cannot
  // open it. Before macOS 13.3 a view cannot be inspected at all.
  if (@available(macOS 13.3, *)) view.inspectable = this->options().devtools;
  // Keyboard zoom: the engine's view has none of its own on macOS, which is
  // what zoomHotkeysEnabled off asks for.

  // With dragDropEnabled every drag is the shell's from the start, reported
  // once the window has handed over its event handler.
  if (this->options().drag_drop) [view takeDrags];

  cocoa_->navigation = [[NuvriNavigationDelegate alloc] initWithWebView:this];
  cocoa_->ui = [[NuvriUIDelegate alloc] init];
  view.navigationDelegate = cocoa_->navigation;
  view.UIDelegate = cocoa_->ui;
  cocoa_->view = view;

  load(this->options().url);
}

CocoaWebView::~CocoaWebView() { detach(); }

NSView* CocoaWebView::view() const { return cocoa_->view; }

void CocoaWebView::set_window_event_handler(WindowEventHandler handler) {
  if (cocoa_->view && options().drag_drop) [cocoa_->view reportDragsTo:std::move(handler)];
}

void CocoaWebView::detach() {
  NuvriWebView* view = cocoa_->view;
  if (!view) return;
  [cocoa_->ui endOpenRequests];
  view.navigationDelegate = nil;
  view.UIDelegate = nil;
  [view stopReportingDrags];
  [cocoa_->messages detach];
  [cocoa_->navigation detach];
  [cocoa_->content removeScriptMessageHandlerForName:@"ipc"];
  for (NuvriSchemeHandler* handler in cocoa_->schemes) [handler stopAllTasks];
  // The view itself stays the window's content view until the window goes.
  [view stopLoading];
  cocoa_->view = nil;
  web_view_gone();
  fail_settling(kWebViewGone);
}

void CocoaWebView::evaluate_script(std::string_view script) {
  [cocoa_->view evaluateJavaScript:ns_string(script) completionHandler:nil];
}

void CocoaWebView::evaluate_for_result(std::string script, std::function<void(EvaluationResult)> on_result) {
  auto callback = std::make_shared<std::function<void(EvaluationResult)>>(std::move(on_result));
  [cocoa_->view evaluateJavaScript:ns_string(script) completionHandler:reader(callback)];
}

void CocoaWebView::evaluate_script(std::string_view script, std::function<void(EvaluationResult)> on_result) {
  // The engine hands back Foundation objects (a dictionary without key
  // order, numbers without their JSON form): the page writes the JSON text.
  evaluate_for_result(script_with_result(script), std::move(on_result));
}

void CocoaWebView::call_async_function(std::string_view function_body,
                                       std::function<void(EvaluationResult)> on_result) {
  if (@available(macOS 11.0, *)) {
    auto callback = std::make_shared<std::function<void(EvaluationResult)>>(std::move(on_result));
    [cocoa_->view callAsyncJavaScript:ns_string(function_body_with_result(function_body))
                            arguments:nil
                              inFrame:nil
                       inContentWorld:WKContentWorld.pageWorld
                    completionHandler:reader(callback)];
    return;
  }
  // Before macOS 11 the engine cannot wait for a promise on the shell's
  // behalf: the page runs the function and posts the settled result to the
  // "ipc" handler itself (page_evaluation.h). The result is the page's word,
  // as any result computed in the page is; it is taken only from the main
  // frame and only while the document the call was made in is there.
  std::uint64_t call = 0;
  while (call == 0 || cocoa_->settling.contains(call)) call = cocoa_->call_numbers() >> 11;
  cocoa_->settling.emplace(call, std::move(on_result));
  // Through the message handler, which lets go of this view when it goes.
  __weak NuvriScriptMessages* messages = cocoa_->messages;
  [cocoa_->view evaluateJavaScript:ns_string(script_posting_result(function_body, call))
                 completionHandler:^(id, NSError* error) {
                   // A script that did not even start (a syntax error) posts nothing.
                   if (error) [messages settleCall:call result:"e" + error_text(error)];
                 }];
}

void CocoaWebView::call_settled(std::uint64_t call, std::string result) {
  const auto pending = cocoa_->settling.find(call);
  if (pending == cocoa_->settling.end()) return;
  auto on_result = std::move(pending->second);
  cocoa_->settling.erase(pending);
  on_result(read_script_result(result));
}

void CocoaWebView::fail_settling(std::string_view why) {
  auto settling = std::move(cocoa_->settling);
  cocoa_->settling.clear();
  for (auto& [call, on_result] : settling) on_result(std::unexpected(std::string(why)));
}

void CocoaWebView::evaluate_script_in(DocumentId id, std::string_view script,
                                      std::function<void(EvaluationResult)> on_result) {
  evaluate_for_result(script_with_result(script, id), std::move(on_result));
}

std::string CocoaWebView::url() const { return cocoa_->view ? text_of(cocoa_->view.URL.absoluteString) : ""; }

void CocoaWebView::load(std::string_view url) {
  if (!cocoa_->view) return;
  NSURL* target = [NSURL URLWithString:ns_string(url)];
  if (target) [cocoa_->view loadRequest:[NSURLRequest requestWithURL:target]];
}

void CocoaWebView::reload() {
  if (cocoa_->view) [cocoa_->view reload];
}

// Within the window's content view, the area the window's inner position and
// size describe, from its top left corner.
PhysicalPosition CocoaWebView::position() const {
  NuvriWebView* view = cocoa_->view;
  NSView* content = view.window.contentView;
  if (!view || !content || content == view) return {};
  const NSRect frame = [view convertRect:view.bounds toView:content];
  const CGFloat top = content.isFlipped ? frame.origin.y : content.bounds.size.height - NSMaxY(frame);
  const CGFloat scale = view.window.backingScaleFactor;
  return {static_cast<std::int32_t>(std::lround(frame.origin.x * scale)),
          static_cast<std::int32_t>(std::lround(top * scale))};
}

PhysicalSize CocoaWebView::size() const {
  NuvriWebView* view = cocoa_->view;
  if (!view) return {};
  const CGFloat scale = view.window ? view.window.backingScaleFactor : 1;
  return {static_cast<std::uint32_t>(std::lround(view.bounds.size.width * scale)),
          static_cast<std::uint32_t>(std::lround(view.bounds.size.height * scale))};
}

void CocoaWebView::document_committed() {
  // What the document before asked for goes with it.
  [cocoa_->ui endOpenRequests];
  fail_settling(kDocumentGone);
  DocumentWebView::document_committed();
}

}  // namespace nuvri::platform::cocoa
