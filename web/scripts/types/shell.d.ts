// The page API object every page of the shell gets as window.__SHELL__, one
// namespace per file beside this one. For a page's own TypeScript:
//
//   /// <reference path=".../web/scripts/types/shell.d.ts" />
//   const { event } = window.__SHELL__;

import type * as app from "./app";
import type * as core from "./core";
import type * as dpi from "./dpi";
import type * as event from "./event";
import type * as image from "./image";
import type * as menu from "./menu";
import type * as mocks from "./mocks";
import type * as path from "./path";
import type * as tray from "./tray";
import type * as webview from "./webview";
import type * as webviewWindow from "./webview_window";
import type * as window from "./window";

export interface ShellApi {
  app: typeof app;
  core: typeof core;
  dpi: typeof dpi;
  event: typeof event;
  image: typeof image;
  menu: typeof menu;
  mocks: typeof mocks;
  path: typeof path;
  tray: typeof tray;
  webview: typeof webview;
  webviewWindow: typeof webviewWindow;
  window: typeof window;
  /** Added by the opener's own script. */
  readonly opener?: unknown;
}

declare global {
  interface Window {
    __SHELL__: ShellApi;
    /** The flag that the page runs inside the shell. */
    readonly isShell?: true;
  }
  /** The same object as window.__SHELL__. */
  var __SHELL_IIFE__: ShellApi;
}
