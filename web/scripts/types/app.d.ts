// __SHELL__.app: the application.

import type { PluginListener } from "./core";
import type { Image } from "./image";

/** How the program was packaged; getBundleType answers null for a plain build. */
export declare const BundleType: {
  readonly Deb: "deb";
  readonly Rpm: "rpm";
  readonly AppImage: "appimage";
  readonly App: "app";
  readonly Dmg: "dmg";
};
export type BundleType = (typeof BundleType)[keyof typeof BundleType];

/** "Quillmark Nuvri" */
export function getName(): Promise<string>;
/** "0.1.0" */
export function getVersion(): Promise<string>;
/** The reverse-domain application identifier. */
export function getIdentifier(): Promise<string>;
/** The shell's own version. */
export function getShellVersion(): Promise<string>;
export function getBundleType(): Promise<BundleType | null>;
export function supportsMultipleWindows(): Promise<boolean>;

// The commands of these are granted to no page: each rejects with
// "Command plugin:app|<command> not allowed by ACL".
export function show(): Promise<void>;
export function hide(): Promise<void>;
export function setTheme(theme?: "light" | "dark" | null): Promise<void>;
export function setDockVisibility(visible: boolean): Promise<void>;
export function fetchDataStoreIdentifiers(): Promise<number[][]>;
export function removeDataStore(uuid: number[]): Promise<void>;
export function defaultWindowIcon(): Promise<Image | null>;

/** A back button press, on systems that have one (this desktop shell raises none). */
export function onBackButtonPress(handler: (payload: { canGoBack: boolean }) => void): Promise<PluginListener>;
