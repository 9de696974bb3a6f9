// __SHELL__.menu: menus, submenus and items held by the shell. A Menu is a
// menu bar (the application's, or one window's) or a pop-up; choosing an
// item with an action calls the action with the item's id.

import type { Resource } from "./core";
import type { LogicalPosition, PhysicalPosition, Position } from "./dpi";
import type { Image } from "./image";

/** The system's named images. Where the desktop has no such image, a close themed icon or none is shown. */
export declare const NativeIcon: {
  readonly [name in
    | "Add" | "Advanced" | "Bluetooth" | "Bookmarks" | "Caution" | "ColorPanel" | "ColumnView" | "Computer"
    | "EnterFullScreen" | "Everyone" | "ExitFullScreen" | "FlowView" | "Folder" | "FolderBurnable"
    | "FolderSmart" | "FollowLinkFreestanding" | "FontPanel" | "GoLeft" | "GoRight" | "Home" | "IChatTheater"
    | "IconView" | "Info" | "InvalidDataFreestanding" | "LeftFacingTriangle" | "ListView" | "LockLocked"
    | "LockUnlocked" | "MenuMixedState" | "MenuOnState" | "MobileMe" | "MultipleDocuments" | "Network" | "Path"
    | "PreferencesGeneral" | "QuickLook" | "RefreshFreestanding" | "Refresh" | "Remove" | "RevealFreestanding"
    | "RightFacingTriangle" | "Share" | "Slideshow" | "SmartBadge" | "StatusAvailable" | "StatusNone"
    | "StatusPartiallyAvailable" | "StatusUnavailable" | "StopProgressFreestanding" | "StopProgress"
    | "TrashEmpty" | "TrashFull" | "User" | "UserAccounts" | "UserGroup" | "UserGuest"]: name;
};
export type NativeIcon = (typeof NativeIcon)[keyof typeof NativeIcon];

export type ItemKind = "MenuItem" | "Check" | "Icon" | "Predefined" | "Submenu" | "Menu";

/**
 * A shortcut: modifiers and one key joined by "+", e.g. "CmdOrCtrl+Shift+Z",
 * "Alt+F4", "F11". Modifiers: Cmd, Command, Super, Meta, CmdOrCtrl,
 * CommandOrControl (the primary modifier: Control on Linux), Ctrl, Control,
 * Alt, Option, Shift. Texts carry "&" before a mnemonic letter ("&&" is a "&").
 */
export type Accelerator = string;

/** An image as the image namespace takes one. */
export type MenuIcon = Image | string | number[] | ArrayBuffer | Uint8Array | { rgba: number[]; width: number; height: number };

export interface AboutMetadata {
  name?: string;
  version?: string;
  copyright?: string;
  authors?: string[];
  comments?: string;
  website?: string;
  license?: string;
}

export type PredefinedItem =
  | "Separator" | "Copy" | "Cut" | "Paste" | "SelectAll" | "Undo" | "Redo" | "Minimize" | "Maximize"
  | "Fullscreen" | "Hide" | "HideOthers" | "ShowAll" | "BringAllToFront" | "CloseWindow" | "Quit"
  | "Services" | "About" | { About: AboutMetadata | null };

export interface MenuItemOptions {
  /** Defaults to a fresh decimal identifier. */
  id?: string;
  text: string;
  enabled?: boolean;
  accelerator?: Accelerator;
  /** Called with the item's id when the item is chosen. */
  action?: (id: string) => void;
}
export interface CheckMenuItemOptions extends MenuItemOptions {
  checked?: boolean;
}
export interface IconMenuItemOptions extends MenuItemOptions {
  icon?: MenuIcon | null;
  nativeIcon?: NativeIcon;
}
export interface PredefinedMenuItemOptions {
  id?: string;
  item: PredefinedItem;
  /** Instead of the standard text. */
  text?: string;
}
export type AnyItemOptions =
  | MenuItemOptions
  | CheckMenuItemOptions
  | IconMenuItemOptions
  | PredefinedMenuItemOptions
  | SubmenuOptions;
export type AnyItem = MenuItem | CheckMenuItem | IconMenuItem | PredefinedMenuItem | Submenu;
export interface SubmenuOptions {
  id?: string;
  text: string;
  enabled?: boolean;
  items?: (AnyItem | AnyItemOptions)[];
}
export interface MenuOptions {
  id?: string;
  items?: (AnyItem | AnyItemOptions)[];
}

declare class MenuItemBase extends Resource {
  get id(): string;
  get kind(): ItemKind;
}

declare class TextItem extends MenuItemBase {
  text(): Promise<string>;
  setText(text: string): Promise<void>;
  isEnabled(): Promise<boolean>;
  setEnabled(enabled: boolean): Promise<void>;
}

export class MenuItem extends TextItem {
  static new(options: MenuItemOptions): Promise<MenuItem>;
  setAccelerator(accelerator: Accelerator | null): Promise<void>;
}

export class CheckMenuItem extends TextItem {
  static new(options: CheckMenuItemOptions): Promise<CheckMenuItem>;
  setAccelerator(accelerator: Accelerator | null): Promise<void>;
  isChecked(): Promise<boolean>;
  setChecked(checked: boolean): Promise<void>;
}

export class IconMenuItem extends TextItem {
  static new(options: IconMenuItemOptions): Promise<IconMenuItem>;
  setAccelerator(accelerator: Accelerator | null): Promise<void>;
  setIcon(icon: MenuIcon | null): Promise<void>;
  setNativeIcon(icon: NativeIcon | null): Promise<void>;
}

export class PredefinedMenuItem extends TextItem {
  static new(options: PredefinedMenuItemOptions): Promise<PredefinedMenuItem>;
}

/** Where a menu pops up: a point of the page, logical units from its top left corner. */
export type PopupPosition = LogicalPosition | PhysicalPosition | Position | { x: number; y: number };

declare class MenuWithItems extends MenuItemBase {
  append(items: AnyItem | AnyItemOptions | (AnyItem | AnyItemOptions)[]): Promise<void>;
  prepend(items: AnyItem | AnyItemOptions | (AnyItem | AnyItemOptions)[]): Promise<void>;
  /** Rejects when position is past the last item. */
  insert(items: AnyItem | AnyItemOptions | (AnyItem | AnyItemOptions)[], position: number): Promise<void>;
  /** Rejects with "the item is not in this menu" when it is not. */
  remove(item: AnyItem): Promise<void>;
  /** The removed item, or null when there is none at position. */
  removeAt(position: number): Promise<AnyItem | null>;
  items(): Promise<AnyItem[]>;
  /** Searches submenus too. */
  get(id: string): Promise<AnyItem | null>;
  /** At the position, or at the pointer; in this window or the one given (a window or its label). */
  popup(at?: PopupPosition | null, window?: { label: string } | string): Promise<void>;
}

export class Submenu extends MenuWithItems {
  static new(options: SubmenuOptions): Promise<Submenu>;
  text(): Promise<string>;
  setText(text: string): Promise<void>;
  isEnabled(): Promise<boolean>;
  setEnabled(enabled: boolean): Promise<void>;
  /** Meaningful on macOS only; elsewhere it checks the submenu and does nothing. */
  setAsWindowsMenuForNSApp(): Promise<void>;
  setAsHelpMenuForNSApp(): Promise<void>;
}

export class Menu extends MenuWithItems {
  static new(options?: MenuOptions): Promise<Menu>;
  /** The menu bar the shell shows when the application sets none. */
  static default(): Promise<Menu>;
  /** Shown in every window without a menu of its own; resolves with the menu it replaced. */
  setAsAppMenu(): Promise<Menu | null>;
  /** This window's menu bar (or the given window's); resolves with the window's previous own menu. */
  setAsWindowMenu(window?: { label: string } | string): Promise<Menu | null>;
}

/** An object for a [rid, id, kind] as the menu commands answer it. */
export function itemFromKind(item: [number, string, ItemKind]): AnyItem | Menu;
