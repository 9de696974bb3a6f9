// __SHELL__.core: the bridge to the shell and the types other namespaces build on.

export interface InvokeOptions {
  /** Extra request headers the command can read. */
  headers?: HeadersInit;
}

/** A command's arguments: keyed JSON arguments, or raw bytes. */
export type InvokeArgs = Record<string, unknown> | number[] | ArrayBuffer | ArrayBufferView;

/**
 * Runs a command of the shell: "plugin:<service>|<command>" for a service
 * command, a bare name for an application command. Rejects with the error
 * text, e.g. "Command plugin:app|app_hide not allowed by ACL".
 */
export function invoke<T = unknown>(cmd: string, args?: InvokeArgs, options?: InvokeOptions): Promise<T>;

/** Registers a callback the shell can run by id; `once` removes it after its first run. */
export function transformCallback<T = unknown>(callback?: (response: T) => void, once?: boolean): number;

/** protocol + "://localhost/" + the encoded path. */
export function convertFileSrc(filePath: string, protocol?: string): string;

/** Whether the page runs inside the shell. */
export function isShell(): boolean;

/** The member through which an object gives its own wire form to invoke. */
export const SERIALIZE_TO_IPC_FN: "__SHELL_TO_IPC_KEY__";

/**
 * A stream of messages from one command. Pass it as a command argument; the
 * handler sees the messages in the order the command sent them. Messages of
 * up to 8191 bytes of JSON or 1023 bytes of raw data come inline, larger
 * ones are fetched; raw data arrives as an ArrayBuffer.
 */
export class Channel<T = unknown> {
  /** The callback id the shell delivers to. */
  readonly id: number;
  constructor(onmessage?: (response: T) => void);
  onmessage: (response: T) => void;
  /** "__CHANNEL__:" + id */
  __SHELL_TO_IPC_KEY__(): string;
  toJSON(): string;
}

/** An object that lives in the shell (an image, a menu, ...), held by id. */
export class Resource {
  constructor(rid: number);
  get rid(): number;
  /** plugin:resources|close {rid} */
  close(): Promise<void>;
}

export class PluginListener {
  plugin: string;
  event: string;
  channelId: number;
  constructor(plugin: string, event: string, channelId: number);
  /** plugin:<plugin>|remove_listener {event, channelId} */
  unregister(): Promise<void>;
}

/** plugin:<plugin>|register_listener {event, handler: Channel} */
export function addPluginListener<T>(plugin: string, event: string, cb: (payload: T) => void): Promise<PluginListener>;

export type PermissionState = "granted" | "denied" | "prompt" | "prompt-with-rationale";

/** plugin:<plugin>|check_permissions */
export function checkPermissions<T>(plugin: string): Promise<T>;
/** plugin:<plugin>|request_permissions */
export function requestPermissions<T>(plugin: string): Promise<T>;
