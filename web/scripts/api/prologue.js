// The page API bundle: window.__SHELL__, one namespace per property, each
// wrapping the commands of one service.
//
// How the bundle is put together (web/api.cmake, at build time, no Node.js):
// this prologue, then the namespace files in this order
//
//   channel_calls, core, dpi, event, labelled_events, path, app, mocks,
//   image, window, webview, webview_window, menu, tray
//
// then epilogue.js. The rules every namespace file follows:
//
// - It is a fragment evaluated inside ONE function scope shared by all of
//   them (opened here, closed by the epilogue), and it declares exactly one
//   name: `const <ns> = (() => { ...; return Object.freeze({ ...members }); })();`
//   (webview_window.js declares `webviewWindow`; labelled_events.js holds
//   what window and webview share, channel_calls.js the calls that hand the
//   shell a channel, and neither is published). Helpers stay inside the
//   namespace's own arrow function.
// - A later file may use an earlier namespace by its name: core.invoke,
//   core.Channel, core.Resource, dpi.LogicalSize, event.listen, ... A
//   function body may also use a later one, since it runs after the whole
//   bundle has been evaluated.
// - The global object is `globalThis`, never `window`: window.js declares the
//   namespace `window`, which hides the global of that name everywhere in
//   this scope (inside window.js's own initialiser it is not even defined yet).
// - Everything that needs the shell goes through core.invoke, with the command
//   ("plugin:<service>|<command>") and the like-named JSON arguments that
//   command reads, so that mocks can stand in for the shell.
// - A file that does not exist yet is replaced by `const <ns> = Object.freeze({});`.
var __SHELL_IIFE__ = (function () {
  "use strict";
