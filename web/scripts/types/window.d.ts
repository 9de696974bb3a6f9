// __SHELL__.window: the shell's windows and the monitors they are on.
//
// Only the queries are granted to pages (on a local page in the window
// "main"); every other method exists and rejects with
// "Command plugin:window|<command> not allowed by ACL".

import type { EventCallback, EventName, UnlistenFn } from "./event";
import { LogicalPosition, LogicalSize, PhysicalPosition, PhysicalSize, Position, Size } from "./dpi";
import type { ImageArgument } from "./image";

export { LogicalPosition, LogicalSize, PhysicalPosition, PhysicalSize };

export declare const UserAttentionType: { readonly Critical: 1; readonly Informational: 2 };
export type UserAttentionType = (typeof UserAttentionType)[keyof typeof UserAttentionType];

export declare const ProgressBarStatus: {
  readonly None: "none";
  readonly Normal: "normal";
  readonly Indeterminate: "indeterminate";
  readonly Paused: "paused";
  readonly Error: "error";
};
export type ProgressBarStatus = (typeof ProgressBarStatus)[keyof typeof ProgressBarStatus];

export declare const Effect: {
  readonly AppearanceBased: "appearanceBased";
  readonly Light: "light";
  readonly Dark: "dark";
  readonly MediumLight: "mediumLight";
  readonly UltraDark: "ultraDark";
  readonly Titlebar: "titlebar";
  readonly Selection: "selection";
  readonly Menu: "menu";
  readonly Popover: "popover";
  readonly Sidebar: "sidebar";
  readonly HeaderView: "headerView";
  readonly Sheet: "sheet";
  readonly WindowBackground: "windowBackground";
  readonly HudWindow: "hudWindow";
  readonly FullScreenUI: "fullScreenUI";
  readonly Tooltip: "tooltip";
  readonly ContentBackground: "contentBackground";
  readonly UnderWindowBackground: "underWindowBackground";
  readonly UnderPageBackground: "underPageBackground";
  readonly Mica: "mica";
  readonly MicaDark: "micaDark";
  readonly MicaLight: "micaLight";
  readonly Tabbed: "tabbed";
  readonly TabbedDark: "tabbedDark";
  readonly TabbedLight: "tabbedLight";
  readonly Blur: "blur";
  readonly Acrylic: "acrylic";
};
export type Effect = (typeof Effect)[keyof typeof Effect];

export declare const EffectState: {
  readonly FollowsWindowActiveState: "followsWindowActiveState";
  readonly Active: "active";
  readonly Inactive: "inactive";
};
export type EffectState = (typeof EffectState)[keyof typeof EffectState];

export interface Effects {
  effects: Effect[];
  state?: EffectState;
  radius?: number;
  color?: [number, number, number, number];
}

export type Theme = "light" | "dark";
export type TitleBarStyle = "visible" | "transparent" | "overlay";
export type CursorIcon = string;

export interface Monitor {
  /** The system's name for the monitor, null when it has none. */
  name: string | null;
  size: PhysicalSize;
  position: PhysicalPosition;
  /** The part not taken by panels and docks (the whole monitor where the system reports none). */
  workArea: { position: PhysicalPosition; size: PhysicalSize };
  scaleFactor: number;
}

export interface ProgressBarState {
  status?: ProgressBarStatus;
  progress?: number;
}

export interface SizeConstraints {
  minWidth?: number;
  minHeight?: number;
  maxWidth?: number;
  maxHeight?: number;
}

export type DragDropEvent =
  | { type: "enter"; paths: string[]; position: PhysicalPosition }
  | { type: "over"; position: PhysicalPosition }
  | { type: "drop"; paths: string[]; position: PhysicalPosition }
  | { type: "leave" };

export interface ScaleFactorChanged {
  scaleFactor: number;
  size: PhysicalSize;
}

export class CloseRequestedEvent {
  event: EventName;
  id: number;
  constructor(event: { event: EventName; id: number });
  /** Keeps the window open. */
  preventDefault(): void;
  isPreventDefault(): boolean;
}

/** Options of a new window: the keys of the window settings' JSON form. */
export interface WindowOptions {
  [key: string]: unknown;
  parent?: Window | string;
}

export class Window {
  label: string;
  /** `options.skip`: refer to an existing window instead of creating one (plugin:window|create). */
  constructor(label: string, options?: WindowOptions & { skip?: boolean });
  static getByLabel(label: string): Promise<Window | null>;
  static getCurrent(): Window;
  static getAll(): Promise<Window[]>;
  static getFocusedWindow(): Promise<Window | null>;

  /** Events addressed to this window's label. */
  listen<T>(event: EventName, handler: EventCallback<T>): Promise<UnlistenFn>;
  once<T>(event: EventName, handler: EventCallback<T>): Promise<UnlistenFn>;
  emit<T>(event: string, payload?: T): Promise<void>;
  emitTo<T>(target: string, event: string, payload?: T): Promise<void>;

  // Queries (granted).
  scaleFactor(): Promise<number>;
  innerPosition(): Promise<PhysicalPosition>;
  outerPosition(): Promise<PhysicalPosition>;
  innerSize(): Promise<PhysicalSize>;
  outerSize(): Promise<PhysicalSize>;
  isFullscreen(): Promise<boolean>;
  isMinimized(): Promise<boolean>;
  isMaximized(): Promise<boolean>;
  isFocused(): Promise<boolean>;
  isDecorated(): Promise<boolean>;
  isResizable(): Promise<boolean>;
  isMaximizable(): Promise<boolean>;
  isMinimizable(): Promise<boolean>;
  isClosable(): Promise<boolean>;
  isVisible(): Promise<boolean>;
  isEnabled(): Promise<boolean>;
  isAlwaysOnTop(): Promise<boolean>;
  title(): Promise<string>;
  theme(): Promise<Theme | null>;
  /** Always null on the desktop. */
  activityName(): Promise<string | null>;
  /** Always null on the desktop. */
  sceneIdentifier(): Promise<string | null>;

  // Changes (not granted: each rejects with the access text).
  center(): Promise<void>;
  requestUserAttention(requestType: UserAttentionType | null): Promise<void>;
  setResizable(resizable: boolean): Promise<void>;
  setEnabled(enabled: boolean): Promise<void>;
  setMaximizable(maximizable: boolean): Promise<void>;
  setMinimizable(minimizable: boolean): Promise<void>;
  setClosable(closable: boolean): Promise<void>;
  setTitle(title: string): Promise<void>;
  maximize(): Promise<void>;
  unmaximize(): Promise<void>;
  toggleMaximize(): Promise<void>;
  minimize(): Promise<void>;
  unminimize(): Promise<void>;
  show(): Promise<void>;
  hide(): Promise<void>;
  close(): Promise<void>;
  destroy(): Promise<void>;
  setDecorations(decorations: boolean): Promise<void>;
  setShadow(enable: boolean): Promise<void>;
  setEffects(effects: Effects): Promise<void>;
  clearEffects(): Promise<void>;
  setAlwaysOnTop(alwaysOnTop: boolean): Promise<void>;
  setAlwaysOnBottom(alwaysOnBottom: boolean): Promise<void>;
  setContentProtected(protected_: boolean): Promise<void>;
  setSize(size: LogicalSize | PhysicalSize | Size): Promise<void>;
  setMinSize(size: LogicalSize | PhysicalSize | Size | null | undefined): Promise<void>;
  setMaxSize(size: LogicalSize | PhysicalSize | Size | null | undefined): Promise<void>;
  setSizeConstraints(constraints: SizeConstraints | null | undefined): Promise<void>;
  setPosition(position: LogicalPosition | PhysicalPosition | Position): Promise<void>;
  setFullscreen(fullscreen: boolean): Promise<void>;
  setSimpleFullscreen(fullscreen: boolean): Promise<void>;
  setFocus(): Promise<void>;
  setFocusable(focusable: boolean): Promise<void>;
  setIcon(icon: ImageArgument): Promise<void>;
  setSkipTaskbar(skip: boolean): Promise<void>;
  setCursorGrab(grab: boolean): Promise<void>;
  setCursorVisible(visible: boolean): Promise<void>;
  setCursorIcon(icon: CursorIcon): Promise<void>;
  setBackgroundColor(color: [number, number, number, number?] | string | null): Promise<void>;
  setCursorPosition(position: LogicalPosition | PhysicalPosition | Position): Promise<void>;
  setIgnoreCursorEvents(ignore: boolean): Promise<void>;
  startDragging(): Promise<void>;
  startResizeDragging(direction: string): Promise<void>;
  setBadgeCount(count?: number): Promise<void>;
  setBadgeLabel(label?: string): Promise<void>;
  setOverlayIcon(icon?: ImageArgument): Promise<void>;
  setProgressBar(state: ProgressBarState): Promise<void>;
  setVisibleOnAllWorkspaces(visible: boolean): Promise<void>;
  setTitleBarStyle(style: TitleBarStyle): Promise<void>;
  setTheme(theme?: Theme | null): Promise<void>;

  // The shell's window events, their payloads as objects.
  onResized(handler: EventCallback<PhysicalSize>): Promise<UnlistenFn>;
  onMoved(handler: EventCallback<PhysicalPosition>): Promise<UnlistenFn>;
  /** Unless the handler prevents it, the window is then destroyed (plugin:window|destroy, not granted). */
  onCloseRequested(handler: (event: CloseRequestedEvent) => void | Promise<void>): Promise<UnlistenFn>;
  onDragDropEvent(handler: EventCallback<DragDropEvent>): Promise<UnlistenFn>;
  /** true on focus, false on blur. */
  onFocusChanged(handler: EventCallback<boolean>): Promise<UnlistenFn>;
  onScaleChanged(handler: EventCallback<ScaleFactorChanged>): Promise<UnlistenFn>;
  onThemeChanged(handler: EventCallback<Theme>): Promise<UnlistenFn>;
}

/** The window this page is in. */
export function getCurrentWindow(): Window;
/** plugin:window|get_all_windows */
export function getAllWindows(): Promise<Window[]>;
/** The monitor of the page's window; plugin:window|current_monitor */
export function currentMonitor(): Promise<Monitor | null>;
/** plugin:window|primary_monitor */
export function primaryMonitor(): Promise<Monitor | null>;
/** The monitor holding the physical screen point; plugin:window|monitor_from_point {x, y} */
export function monitorFromPoint(x: number, y: number): Promise<Monitor | null>;
/** plugin:window|available_monitors */
export function availableMonitors(): Promise<Monitor[]>;
/** The pointer, in physical screen pixels; plugin:window|cursor_position */
export function cursorPosition(): Promise<PhysicalPosition>;
