// __SHELL__.event: events between pages and the shell.

/** The events the shell emits. */
export declare const ShellEvent: {
  /** To the window's listeners, payload ResizedPayload. */
  readonly WINDOW_RESIZED: "shell://resize";
  /** To the window's listeners, payload MovedPayload. */
  readonly WINDOW_MOVED: "shell://move";
  /** To the window's listeners, payload null. A page listening to it holds the close back. */
  readonly WINDOW_CLOSE_REQUESTED: "shell://close-requested";
  /** To the window's listeners, payload null. */
  readonly WINDOW_DESTROYED: "shell://destroyed";
  /** To the window's listeners, payload null. */
  readonly WINDOW_FOCUS: "shell://focus";
  /** To the window's listeners, payload null. */
  readonly WINDOW_BLUR: "shell://blur";
  /** To the window's listeners, payload ScaleChangedPayload. */
  readonly WINDOW_SCALE_FACTOR_CHANGED: "shell://scale-change";
  /** To the window's listeners, payload Theme. */
  readonly WINDOW_THEME_CHANGED: "shell://theme-changed";
  /** To everyone, payload CreatedPayload. */
  readonly WINDOW_CREATED: "shell://window-created";
  /** To everyone, payload CreatedPayload. */
  readonly WEBVIEW_CREATED: "shell://webview-created";
  /** To the new window's label, payload CreatedPayload. */
  readonly CREATED: "shell://created";
  /** To the window's listeners, payload DragPayload (paths and position). */
  readonly DRAG_ENTER: "shell://drag-enter";
  /** To the window's listeners, payload DragOverPayload. */
  readonly DRAG_OVER: "shell://drag-over";
  /** To the window's listeners, payload DragPayload. */
  readonly DRAG_DROP: "shell://drag-drop";
  /** To the window's listeners, payload null. */
  readonly DRAG_LEAVE: "shell://drag-leave";
  readonly ERROR: "shell://error";
  readonly RESUMED: "shell://resumed";
  readonly SUSPENDED: "shell://suspended";
};

export type ShellEventName = (typeof ShellEvent)[keyof typeof ShellEvent];
export type EventName = ShellEventName | (string & Record<never, never>);

/** Physical pixels of the window's inner area. */
export interface ResizedPayload {
  width: number;
  height: number;
}
/** Physical position of the window. */
export interface MovedPayload {
  x: number;
  y: number;
}
export interface ScaleChangedPayload {
  scaleFactor: number;
  size: ResizedPayload;
}
export type Theme = "light" | "dark";
export interface CreatedPayload {
  label: string;
}
export interface DragPayload {
  paths: string[];
  position: MovedPayload;
}
export interface DragOverPayload {
  position: MovedPayload;
}

/** Whom a listener hears from, or whom an emitted event is for. */
export type EventTarget =
  | { kind: "Any" }
  | { kind: "AnyLabel"; label: string }
  | { kind: "App" }
  | { kind: "Window"; label: string }
  | { kind: "Webview"; label: string }
  | { kind: "WebviewWindow"; label: string };

export interface Event<T> {
  event: EventName;
  /** The listener's id. */
  id: number;
  payload: T;
}

export type EventCallback<T> = (event: Event<T>) => void;
export type UnlistenFn = () => Promise<void>;

export interface Options {
  /** A label (any kind of target with that label) or a target; default {kind: "Any"}. */
  target?: string | EventTarget;
}

/**
 * plugin:event|listen {event, target, handler}. A global emit reaches every
 * listener; emitTo reaches the listeners whose target meets the emitted one
 * ("Any" on either side meets everything, a label meets every target of
 * that label, a window and a web view of one label meet "WebviewWindow").
 */
export function listen<T>(event: EventName, handler: EventCallback<T>, options?: Options): Promise<UnlistenFn>;
/** As listen, for the first event only. */
export function once<T>(event: EventName, handler: EventCallback<T>, options?: Options): Promise<UnlistenFn>;
/** plugin:event|emit {event, payload} */
export function emit<T>(event: string, payload?: T): Promise<void>;
/** plugin:event|emit_to {target, event, payload}; a text target is {kind: "AnyLabel", label}. */
export function emitTo<T>(target: string | EventTarget, event: string, payload?: T): Promise<void>;
