// __SHELL__.webview: the web views inside the shell's windows.
//
// position, size and the lookups are granted to pages (on a local page in
// the window "main"); every other method rejects with
// "Command plugin:webview|<command> not allowed by ACL".

import type { EventCallback, EventName, UnlistenFn } from "./event";
import type { LogicalPosition, LogicalSize, PhysicalPosition, PhysicalSize, Position, Size } from "./dpi";
import type { DragDropEvent, Window } from "./window";

/** Options of a new web view: the web view keys of the window settings' JSON form, with its bounds. */
export interface WebviewOptions {
  [key: string]: unknown;
  x?: number;
  y?: number;
  width?: number;
  height?: number;
}

export class Webview {
  window: Window;
  label: string;
  /** `options.skip`: refer to an existing web view instead of creating one (plugin:webview|create_webview). */
  constructor(window: Window, label: string, options?: WebviewOptions & { skip?: boolean });
  static getByLabel(label: string): Promise<Webview | null>;
  static getCurrent(): Webview;
  static getAll(): Promise<Webview[]>;

  listen<T>(event: EventName, handler: EventCallback<T>): Promise<UnlistenFn>;
  once<T>(event: EventName, handler: EventCallback<T>): Promise<UnlistenFn>;
  emit<T>(event: string, payload?: T): Promise<void>;
  emitTo<T>(target: string, event: string, payload?: T): Promise<void>;

  /** Relative to the window; plugin:webview|webview_position */
  position(): Promise<PhysicalPosition>;
  /** plugin:webview|webview_size */
  size(): Promise<PhysicalSize>;

  close(): Promise<void>;
  setSize(size: LogicalSize | PhysicalSize | Size): Promise<void>;
  setPosition(position: LogicalPosition | PhysicalPosition | Position): Promise<void>;
  setFocus(): Promise<void>;
  setAutoResize(autoResize: boolean): Promise<void>;
  hide(): Promise<void>;
  show(): Promise<void>;
  setZoom(scaleFactor: number): Promise<void>;
  reparent(window: Window | string): Promise<void>;
  clearAllBrowsingData(): Promise<void>;
  setBackgroundColor(color: [number, number, number, number?] | string | null): Promise<void>;

  onDragDropEvent(handler: EventCallback<DragDropEvent>): Promise<UnlistenFn>;
}

/** The web view this page is in. */
export function getCurrentWebview(): Webview;
/** plugin:webview|get_all_webviews */
export function getAllWebviews(): Promise<Webview[]>;
