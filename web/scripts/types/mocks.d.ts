// __SHELL__.mocks: stand-ins for the shell, for testing a page without it.

import type { InvokeArgs, InvokeOptions } from "./core";

export interface MockIPCOptions {
  /** Answer plugin:event|listen, emit, emit_to and unlisten in the page. */
  shouldMockEvents?: boolean;
}

/** Every invoke goes to `cb`; its result (or promise) settles the call. */
export function mockIPC(
  cb: (cmd: string, payload?: InvokeArgs, options?: InvokeOptions) => unknown,
  options?: MockIPCOptions,
): void;
/** The page believes it runs in the window and web view labelled `current`; further labels change nothing. */
export function mockWindows(current: string, ...additionalWindows: string[]): void;
/** convertFileSrc as it behaves on that system. */
export function mockConvertFileSrc(osName: string): void;
/** Puts the shell's own bridge members back. */
export function clearMocks(): void;
