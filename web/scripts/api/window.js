// The window namespace: Window objects for the shell's windows and the
// monitor queries. Every method sends the window's label; what the access
// table does not grant (the setters among them) rejects with its refusal.
//
// Inside the page API this namespace is itself named `window`, so the page's
// global object is reached as globalThis throughout.
const window = (() => {
  const command = (name) => "plugin:window|" + name;

  const UserAttentionType = Object.freeze({ Critical: 1, Informational: 2 });

  const ProgressBarStatus = Object.freeze({
    None: "none",
    Normal: "normal",
    Indeterminate: "indeterminate",
    Paused: "paused",
    Error: "error",
  });

  // Window materials as the systems name them; which ones take effect is the system's choice.
  const Effect = Object.freeze({
    AppearanceBased: "appearanceBased",
    Light: "light",
    Dark: "dark",
    MediumLight: "mediumLight",
    UltraDark: "ultraDark",
    Titlebar: "titlebar",
    Selection: "selection",
    Menu: "menu",
    Popover: "popover",
    Sidebar: "sidebar",
    HeaderView: "headerView",
    Sheet: "sheet",
    WindowBackground: "windowBackground",
    HudWindow: "hudWindow",
    FullScreenUI: "fullScreenUI",
    Tooltip: "tooltip",
    ContentBackground: "contentBackground",
    UnderWindowBackground: "underWindowBackground",
    UnderPageBackground: "underPageBackground",
    Mica: "mica",
    MicaDark: "micaDark",
    MicaLight: "micaLight",
    Tabbed: "tabbed",
    TabbedDark: "tabbedDark",
    TabbedLight: "tabbedLight",
    Blur: "blur",
    Acrylic: "acrylic",
  });

  const EffectState = Object.freeze({
    FollowsWindowActiveState: "followsWindowActiveState",
    Active: "active",
    Inactive: "inactive",
  });

  const toPhysicalSize = (value) => new dpi.PhysicalSize(value.width, value.height);
  const toPhysicalPosition = (value) => new dpi.PhysicalPosition(value.x, value.y);

  function toMonitor(monitor) {
    if (monitor === null || monitor === undefined) return null;
    const position = toPhysicalPosition(monitor.position);
    const size = toPhysicalSize(monitor.size);
    const area = monitor.workArea;
    return {
      name: monitor.name,
      scaleFactor: monitor.scaleFactor,
      position,
      size,
      workArea: area
        ? { position: toPhysicalPosition(area.position), size: toPhysicalSize(area.size) }
        : { position, size },
    };
  }

  // Sizes and positions travel tagged with their kind ({Logical: ...} or {Physical: ...}).
  const asSize = (value) =>
    value === null || value === undefined || value instanceof dpi.Size ? value : new dpi.Size(value);
  const asPosition = (value) =>
    value === null || value === undefined || value instanceof dpi.Position ? value : new dpi.Position(value);

  class CloseRequestedEvent {
    #prevented = false;
    constructor(event) {
      this.event = event.event;
      this.id = event.id;
    }
    preventDefault() {
      this.#prevented = true;
    }
    isPreventDefault() {
      return this.#prevented;
    }
  }

  const currentLabels = () => globalThis.__SHELL_INTERNALS__.metadata;

  class Window extends labelledEvents.LabelledEventTarget {
    constructor(label, options = {}) {
      super(label);
      if (options.skip) return;
      const parent = typeof options.parent === "string" ? options.parent : options.parent && options.parent.label;
      core
        .invoke(command("create"), { options: { ...options, parent, label } })
        .then(() => this.emit("shell://created"))
        .catch((error) => this.emit("shell://error", error));
    }

    static async getByLabel(label) {
      return (await getAllWindows()).find((window) => window.label === label) || null;
    }
    static getCurrent() {
      return getCurrentWindow();
    }
    static async getAll() {
      return getAllWindows();
    }
    static async getFocusedWindow() {
      for (const window of await getAllWindows()) {
        if (await window.isFocused()) return window;
      }
      return null;
    }

    async innerPosition() {
      return toPhysicalPosition(await core.invoke(command("inner_position"), { label: this.label }));
    }
    async outerPosition() {
      return toPhysicalPosition(await core.invoke(command("outer_position"), { label: this.label }));
    }
    async innerSize() {
      return toPhysicalSize(await core.invoke(command("inner_size"), { label: this.label }));
    }
    async outerSize() {
      return toPhysicalSize(await core.invoke(command("outer_size"), { label: this.label }));
    }

    async setSize(size) {
      return core.invoke(command("set_size"), { label: this.label, value: asSize(size) });
    }
    async setMinSize(size) {
      return core.invoke(command("set_min_size"), { label: this.label, value: asSize(size) });
    }
    async setMaxSize(size) {
      return core.invoke(command("set_max_size"), { label: this.label, value: asSize(size) });
    }
    async setSizeConstraints(constraints) {
      return core.invoke(command("set_size_constraints"), { label: this.label, value: constraints });
    }
    async setPosition(position) {
      return core.invoke(command("set_position"), { label: this.label, value: asPosition(position) });
    }
    async setCursorPosition(position) {
      return core.invoke(command("set_cursor_position"), { label: this.label, value: asPosition(position) });
    }
    async setIcon(icon) {
      return core.invoke(command("set_icon"), { label: this.label, value: image.transformImage(icon) });
    }
    async setOverlayIcon(icon) {
      return core.invoke(command("set_overlay_icon"), {
        label: this.label,
        value: icon ? image.transformImage(icon) : undefined,
      });
    }
    async clearEffects() {
      return core.invoke(command("set_effects"), { label: this.label, value: null });
    }
    async requestUserAttention(requestType) {
      const value =
        requestType === UserAttentionType.Critical
          ? { type: "Critical" }
          : requestType === UserAttentionType.Informational
            ? { type: "Informational" }
            : null;
      return core.invoke(command("request_user_attention"), { label: this.label, value });
    }

    async onResized(handler) {
      return this.listen("shell://resize", (e) => handler({ ...e, payload: toPhysicalSize(e.payload) }));
    }
    async onMoved(handler) {
      return this.listen("shell://move", (e) => handler({ ...e, payload: toPhysicalPosition(e.payload) }));
    }
    async onCloseRequested(handler) {
      return this.listen("shell://close-requested", async (e) => {
        const closeEvent = new CloseRequestedEvent(e);
        await handler(closeEvent);
        if (!closeEvent.isPreventDefault()) await this.destroy();
      });
    }
    async onFocusChanged(handler) {
      return labelledEvents.listenAll(this, [
        ["shell://focus", (e) => handler({ ...e, payload: true })],
        ["shell://blur", (e) => handler({ ...e, payload: false })],
      ]);
    }
    async onScaleChanged(handler) {
      return this.listen("shell://scale-change", (e) =>
        handler({
          ...e,
          payload: { ...e.payload, size: e.payload && e.payload.size ? toPhysicalSize(e.payload.size) : undefined },
        }),
      );
    }
    async onThemeChanged(handler) {
      return this.listen("shell://theme-changed", handler);
    }
  }

  // Queries: the window's label in, the command's answer out as it is.
  const queries = {
    scaleFactor: "scale_factor",
    isFullscreen: "is_fullscreen",
    isMinimized: "is_minimized",
    isMaximized: "is_maximized",
    isFocused: "is_focused",
    isDecorated: "is_decorated",
    isResizable: "is_resizable",
    isMaximizable: "is_maximizable",
    isMinimizable: "is_minimizable",
    isClosable: "is_closable",
    isVisible: "is_visible",
    isEnabled: "is_enabled",
    isAlwaysOnTop: "is_always_on_top",
    title: "title",
    theme: "theme",
    activityName: "activity_name",
    sceneIdentifier: "scene_identifier",
  };
  // Actions without an argument.
  const actions = {
    center: "center",
    maximize: "maximize",
    unmaximize: "unmaximize",
    toggleMaximize: "toggle_maximize",
    minimize: "minimize",
    unminimize: "unminimize",
    show: "show",
    hide: "hide",
    close: "close",
    destroy: "destroy",
    setFocus: "set_focus",
    startDragging: "start_dragging",
  };
  // Setters: one value, sent as `value`.
  const setters = {
    setTitle: "set_title",
    setResizable: "set_resizable",
    setEnabled: "set_enabled",
    setMaximizable: "set_maximizable",
    setMinimizable: "set_minimizable",
    setClosable: "set_closable",
    setDecorations: "set_decorations",
    setShadow: "set_shadow",
    setEffects: "set_effects",
    setAlwaysOnTop: "set_always_on_top",
    setAlwaysOnBottom: "set_always_on_bottom",
    setContentProtected: "set_content_protected",
    setFullscreen: "set_fullscreen",
    setSimpleFullscreen: "set_simple_fullscreen",
    setFocusable: "set_focusable",
    setSkipTaskbar: "set_skip_taskbar",
    setCursorGrab: "set_cursor_grab",
    setCursorVisible: "set_cursor_visible",
    setCursorIcon: "set_cursor_icon",
    setBackgroundColor: "set_background_color",
    setIgnoreCursorEvents: "set_ignore_cursor_events",
    startResizeDragging: "start_resize_dragging",
    setBadgeCount: "set_badge_count",
    setBadgeLabel: "set_badge_label",
    setProgressBar: "set_progress_bar",
    setVisibleOnAllWorkspaces: "set_visible_on_all_workspaces",
    setTitleBarStyle: "set_title_bar_style",
    setTheme: "set_theme",
  };
  const define = (name, method) =>
    Object.defineProperty(Window.prototype, name, { value: method, writable: true, configurable: true });
  for (const [name, cmd] of Object.entries({ ...queries, ...actions })) {
    define(name, async function () {
      return core.invoke(command(cmd), { label: this.label });
    });
  }
  for (const [name, cmd] of Object.entries(setters)) {
    define(name, async function (value) {
      return core.invoke(command(cmd), { label: this.label, value });
    });
  }

  function getCurrentWindow() {
    return new Window(currentLabels().currentWindow.label, { skip: true });
  }

  async function getAllWindows() {
    const labels = await core.invoke(command("get_all_windows"));
    return labels.map((label) => new Window(label, { skip: true }));
  }

  async function currentMonitor() {
    return toMonitor(await core.invoke(command("current_monitor")));
  }
  async function primaryMonitor() {
    return toMonitor(await core.invoke(command("primary_monitor")));
  }
  async function monitorFromPoint(x, y) {
    return toMonitor(await core.invoke(command("monitor_from_point"), { x, y }));
  }
  async function availableMonitors() {
    return (await core.invoke(command("available_monitors"))).map(toMonitor);
  }
  async function cursorPosition() {
    return toPhysicalPosition(await core.invoke(command("cursor_position")));
  }

  return Object.freeze({
    CloseRequestedEvent,
    Effect,
    EffectState,
    LogicalPosition: dpi.LogicalPosition,
    LogicalSize: dpi.LogicalSize,
    PhysicalPosition: dpi.PhysicalPosition,
    PhysicalSize: dpi.PhysicalSize,
    ProgressBarStatus,
    UserAttentionType,
    Window,
    availableMonitors,
    currentMonitor,
    cursorPosition,
    getAllWindows,
    getCurrentWindow,
    monitorFromPoint,
    primaryMonitor,
  });
})();
