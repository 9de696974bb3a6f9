// The menu namespace: menus, submenus and items held by the shell as
// resources. A menu becomes the application's menu bar or a window's, or
// pops up at a point of the page; choosing an item with an action sends the
// item's id through the item's channel to that action.
const menu = (() => {
  const command = (name) => "plugin:menu|" + name;

  const ItemKind = Object.freeze({
    MenuItem: "MenuItem",
    Check: "Check",
    Icon: "Icon",
    Predefined: "Predefined",
    Submenu: "Submenu",
    Menu: "Menu",
  });

  // The system's named images; on desktops without them, names with a
  // close themed icon show that, the others no icon.
  const NativeIcon = Object.freeze(
    Object.fromEntries(
      [
        "Add", "Advanced", "Bluetooth", "Bookmarks", "Caution", "ColorPanel", "ColumnView", "Computer",
        "EnterFullScreen", "Everyone", "ExitFullScreen", "FlowView", "Folder", "FolderBurnable", "FolderSmart",
        "FollowLinkFreestanding", "FontPanel", "GoLeft", "GoRight", "Home", "IChatTheater", "IconView", "Info",
        "InvalidDataFreestanding", "LeftFacingTriangle", "ListView", "LockLocked", "LockUnlocked",
        "MenuMixedState", "MenuOnState", "MobileMe", "MultipleDocuments", "Network", "Path",
        "PreferencesGeneral", "QuickLook", "RefreshFreestanding", "Refresh", "Remove", "RevealFreestanding",
        "RightFacingTriangle", "Share", "Slideshow", "SmartBadge", "StatusAvailable", "StatusNone",
        "StatusPartiallyAvailable", "StatusUnavailable", "StopProgressFreestanding", "StopProgress",
        "TrashEmpty", "TrashFull", "User", "UserAccounts", "UserGroup", "UserGuest",
      ].map((name) => [name, name]),
    ),
  );

  const reference = (item) => [item.rid, item.kind];
  // Sends one command about this menu or item; kept off the public names.
  const call = Symbol("call");

  function transformIcon(icon) {
    return icon === undefined || icon === null ? null : image.transformImage(icon);
  }

  // An item given as options is made first; what travels is [rid, kind].
  async function toItem(item) {
    if (item instanceof MenuItemBase) return item;
    if (item === null || typeof item !== "object") throw new TypeError("a menu item or its options expected");
    if ("item" in item) return PredefinedMenuItem.new(item);
    if ("items" in item) return Submenu.new(item);
    if ("checked" in item) return CheckMenuItem.new(item);
    if ("icon" in item || "nativeIcon" in item) return IconMenuItem.new(item);
    return MenuItem.new(item);
  }

  async function toReferences(items) {
    const list = Array.isArray(items) ? items : [items];
    return (await Promise.all(list.map(toItem))).map(reference);
  }

  async function newObject(kind, opts = {}) {
    const { action, items, icon, nativeIcon, ...options } = opts || {};
    const args = { kind, options };
    if (typeof action === "function") {
      args.handler = new core.Channel((id) => action(id));
    }
    if (items !== undefined) options.items = await toReferences(items);
    if (nativeIcon !== undefined && nativeIcon !== null) options.icon = nativeIcon;
    else if (icon !== undefined) options.icon = transformIcon(icon);
    return channelCalls.invokeWithChannel(args.handler, command("new"), args);
  }

  // A pop-up position: a dpi position of either kind, or {x, y} in logical units.
  function toPosition(at) {
    if (at === undefined || at === null) return null;
    if (at instanceof dpi.Position) return at;
    if (at instanceof dpi.LogicalPosition || at instanceof dpi.PhysicalPosition) return new dpi.Position(at);
    return { x: at.x, y: at.y };
  }

  const windowLabel = (win) => (win === undefined || win === null ? null : typeof win === "string" ? win : win.label);

  class MenuItemBase extends core.Resource {
    #id;
    #kind;

    constructor(rid, id, kind) {
      super(rid);
      this.#id = id;
      this.#kind = kind;
    }

    get id() {
      return this.#id;
    }

    get kind() {
      return this.#kind;
    }

    [call](name, args = {}) {
      return core.invoke(command(name), { rid: this.rid, kind: this.kind, ...args });
    }
  }

  // What every item shows: its text and whether it can be chosen.
  class TextItem extends MenuItemBase {
    async text() {
      return this[call]("text");
    }
    async setText(text) {
      return this[call]("set_text", { text });
    }
    async isEnabled() {
      return this[call]("is_enabled");
    }
    async setEnabled(enabled) {
      return this[call]("set_enabled", { enabled });
    }
  }

  // options: {id, text, enabled, accelerator, action}
  class MenuItem extends TextItem {
    constructor(rid, id) {
      super(rid, id, ItemKind.MenuItem);
    }
    static async new(opts) {
      const [rid, id] = await newObject(ItemKind.MenuItem, opts);
      return new MenuItem(rid, id);
    }
    async setAccelerator(accelerator) {
      return this[call]("set_accelerator", { accelerator: accelerator ?? null });
    }
  }

  // options: {id, text, enabled, checked, accelerator, action}
  class CheckMenuItem extends TextItem {
    constructor(rid, id) {
      super(rid, id, ItemKind.Check);
    }
    static async new(opts) {
      const [rid, id] = await newObject(ItemKind.Check, opts);
      return new CheckMenuItem(rid, id);
    }
    async setAccelerator(accelerator) {
      return this[call]("set_accelerator", { accelerator: accelerator ?? null });
    }
    async isChecked() {
      return this[call]("is_checked");
    }
    async setChecked(checked) {
      return this[call]("set_checked", { checked });
    }
  }

  // options: {id, text, enabled, accelerator, action, icon, nativeIcon}
  class IconMenuItem extends TextItem {
    constructor(rid, id) {
      super(rid, id, ItemKind.Icon);
    }
    static async new(opts) {
      const [rid, id] = await newObject(ItemKind.Icon, opts);
      return new IconMenuItem(rid, id);
    }
    async setAccelerator(accelerator) {
      return this[call]("set_accelerator", { accelerator: accelerator ?? null });
    }
    // An Image, image bytes, an absolute path, {rgba, width, height}, or null.
    async setIcon(icon) {
      return this[call]("set_icon", { icon: transformIcon(icon) });
    }
    async setNativeIcon(icon) {
      return this[call]("set_icon", { icon: icon ?? null });
    }
  }

  // options: {item, text, id}: item is "Separator", "Copy", "Cut", "Paste",
  // "SelectAll", "Undo", "Redo", "Minimize", "Maximize", "Fullscreen",
  // "Hide", "HideOthers", "ShowAll", "BringAllToFront", "CloseWindow",
  // "Quit", "Services", "About" or {About: metadata}.
  class PredefinedMenuItem extends TextItem {
    constructor(rid, id) {
      super(rid, id, ItemKind.Predefined);
    }
    static async new(opts) {
      const [rid, id] = await newObject(ItemKind.Predefined, opts);
      return new PredefinedMenuItem(rid, id);
    }
  }

  function itemFromKind([rid, id, kind]) {
    switch (kind) {
      case ItemKind.Submenu:
        return new Submenu(rid, id);
      case ItemKind.Predefined:
        return new PredefinedMenuItem(rid, id);
      case ItemKind.Check:
        return new CheckMenuItem(rid, id);
      case ItemKind.Icon:
        return new IconMenuItem(rid, id);
      case ItemKind.Menu:
        return new Menu(rid, id);
      default:
        return new MenuItem(rid, id);
    }
  }

  // What menus and submenus share: their items, and popping up.
  const itemsOf = (Base) =>
    class extends Base {
      async append(items) {
        return this[call]("append", { items: await toReferences(items) });
      }
      async prepend(items) {
        return this[call]("prepend", { items: await toReferences(items) });
      }
      async insert(items, position) {
        return this[call]("insert", { items: await toReferences(items), position });
      }
      async remove(item) {
        return this[call]("remove", { item: reference(item) });
      }
      async removeAt(position) {
        const removed = await this[call]("remove_at", { position });
        return removed ? itemFromKind(removed) : null;
      }
      async items() {
        return (await this[call]("items")).map(itemFromKind);
      }
      async get(id) {
        const found = await this[call]("get", { id });
        return found ? itemFromKind(found) : null;
      }
      // At a point of the page (logical units, from its top left corner) or
      // at the pointer; in this window or the one given (a Window or a label).
      async popup(at, win) {
        const args = {};
        const position = toPosition(at);
        if (position) args.at = position;
        const label = windowLabel(win);
        if (label) args.window = label;
        return this[call]("popup", args);
      }
    };

  // options: {id, text, enabled, items}
  class Submenu extends itemsOf(TextItem) {
    constructor(rid, id) {
      super(rid, id, ItemKind.Submenu);
    }
    static async new(opts) {
      const [rid, id] = await newObject(ItemKind.Submenu, opts);
      return new Submenu(rid, id);
    }
    // Only a desktop with one menu bar for the application has these menus.
    async setAsWindowsMenuForNSApp() {
      return this[call]("set_as_windows_menu_for_nsapp");
    }
    async setAsHelpMenuForNSApp() {
      return this[call]("set_as_help_menu_for_nsapp");
    }
  }

  const previousMenu = (previous) => (previous ? new Menu(previous[0], previous[1]) : null);

  // options: {id, items}
  class Menu extends itemsOf(MenuItemBase) {
    constructor(rid, id) {
      super(rid, id, ItemKind.Menu);
    }
    static async new(opts) {
      const [rid, id] = await newObject(ItemKind.Menu, opts);
      return new Menu(rid, id);
    }
    // The menu bar the shell shows when the application sets none.
    static async default() {
      const [rid, id] = await core.invoke(command("create_default"));
      return new Menu(rid, id);
    }
    // Both resolve with the menu that was there before, or null.
    async setAsAppMenu() {
      return previousMenu(await this[call]("set_as_app_menu"));
    }
    async setAsWindowMenu(win) {
      const label = windowLabel(win);
      return previousMenu(await this[call]("set_as_window_menu", label ? { window: label } : {}));
    }
  }

  return Object.freeze({
    CheckMenuItem,
    IconMenuItem,
    Menu,
    MenuItem,
    NativeIcon,
    PredefinedMenuItem,
    Submenu,
    itemFromKind,
  });
})();
