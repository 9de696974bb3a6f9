// __SHELL__.tray: icons in the system tray. This shell runs no tray service:
// every method rejects with "plugin tray not found".

import { Resource } from "./core";
import type { ImageArgument } from "./image";

export interface TrayIconOptions {
  id?: string;
  icon?: ImageArgument;
  /** A menu of the menu namespace (anything with rid and kind). */
  menu?: { rid: number; kind: string };
  tooltip?: string;
  title?: string;
  tempDirPath?: string;
  iconAsTemplate?: boolean;
  showMenuOnLeftClick?: boolean;
  /** Clicks and pointer moves over the icon, as the tray service reports them. */
  action?: (event: unknown) => void;
}

export class TrayIcon extends Resource {
  id: string;
  constructor(rid: number, id: string);
  /** plugin:tray|new {options, handler} */
  static new(options?: TrayIconOptions): Promise<TrayIcon>;
  static getById(id: string): Promise<TrayIcon | null>;
  static removeById(id: string): Promise<void>;
  setIcon(icon: ImageArgument | null): Promise<void>;
  setIconWithAsTemplate(icon: ImageArgument | null, asTemplate: boolean): Promise<void>;
  setMenu(menu: { rid: number; kind: string } | null): Promise<void>;
  setTooltip(tooltip: string | null): Promise<void>;
  setTitle(title: string | null): Promise<void>;
  setVisible(visible: boolean): Promise<void>;
  setTempDirPath(path: string | null): Promise<void>;
  setIconAsTemplate(asTemplate: boolean): Promise<void>;
  setShowMenuOnLeftClick(onLeft: boolean): Promise<void>;
}
