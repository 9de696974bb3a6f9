// __SHELL__.webviewWindow: a window and the web view that fills it, as one
// object: a Webview with every method of Window, the window's winning where
// both have one.

import type { Window, WindowOptions } from "./window";
import { Webview } from "./webview";

export interface WebviewWindow extends Omit<Window, "label"> {}
export class WebviewWindow extends Webview {
  /** `options.skip`: refer to an existing window instead of creating one (plugin:webview|create_webview_window). */
  constructor(label: string, options?: WindowOptions & { skip?: boolean });
  static getByLabel(label: string): Promise<WebviewWindow | null>;
  static getCurrent(): WebviewWindow;
  static getAll(): Promise<WebviewWindow[]>;
}

export function getCurrentWebviewWindow(): WebviewWindow;
export function getAllWebviewWindows(): Promise<WebviewWindow[]>;
