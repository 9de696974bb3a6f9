// The webview namespace: Webview objects for the web views inside the
// shell's windows. Each method sends the web view's label; commands the
// access table does not grant reject with its refusal.
const webview = (() => {
  const command = (name) => "plugin:webview|" + name;
  const toPhysicalSize = (value) => new dpi.PhysicalSize(value.width, value.height);
  const toPhysicalPosition = (value) => new dpi.PhysicalPosition(value.x, value.y);
  const asSize = (value) => (value instanceof dpi.Size ? value : new dpi.Size(value));
  const asPosition = (value) => (value instanceof dpi.Position ? value : new dpi.Position(value));

  class Webview extends labelledEvents.LabelledEventTarget {
    // `window` is the window.Window that holds (or is to hold) the web view.
    constructor(window, label, options = {}) {
      super(label);
      this.window = window;
      if (options.skip) return;
      core
        .invoke(command("create_webview"), { windowLabel: window.label, options: { ...options, label } })
        .then(() => this.emit("shell://created"))
        .catch((error) => this.emit("shell://error", error));
    }

    static async getByLabel(label) {
      return (await getAllWebviews()).find((view) => view.label === label) || null;
    }
    static getCurrent() {
      return getCurrentWebview();
    }
    static async getAll() {
      return getAllWebviews();
    }

    // Relative to the window's content area.
    async position() {
      return toPhysicalPosition(await core.invoke(command("webview_position"), { label: this.label }));
    }
    async size() {
      return toPhysicalSize(await core.invoke(command("webview_size"), { label: this.label }));
    }

    async close() {
      return core.invoke(command("webview_close"), { label: this.label });
    }
    async setSize(size) {
      return core.invoke(command("set_webview_size"), { label: this.label, value: asSize(size) });
    }
    async setPosition(position) {
      return core.invoke(command("set_webview_position"), { label: this.label, value: asPosition(position) });
    }
    async setFocus() {
      return core.invoke(command("set_webview_focus"), { label: this.label });
    }
    async setAutoResize(autoResize) {
      return core.invoke(command("set_webview_auto_resize"), { label: this.label, value: autoResize });
    }
    async hide() {
      return core.invoke(command("webview_hide"), { label: this.label });
    }
    async show() {
      return core.invoke(command("webview_show"), { label: this.label });
    }
    async setZoom(scaleFactor) {
      return core.invoke(command("set_webview_zoom"), { label: this.label, value: scaleFactor });
    }
    async reparent(window) {
      return core.invoke(command("reparent"), {
        label: this.label,
        window: typeof window === "string" ? window : window.label,
      });
    }
    async clearAllBrowsingData() {
      return core.invoke(command("clear_all_browsing_data"), { label: this.label });
    }
    async setBackgroundColor(color) {
      return core.invoke(command("set_webview_background_color"), { label: this.label, color });
    }
  }

  function getCurrentWebview() {
    const labels = globalThis.__SHELL_INTERNALS__.metadata;
    return new Webview(new window.Window(labels.currentWindow.label, { skip: true }), labels.currentWebview.label, {
      skip: true,
    });
  }

  async function getAllWebviews() {
    const views = await core.invoke(command("get_all_webviews"));
    return views.map(
      (view) => new Webview(new window.Window(view.windowLabel, { skip: true }), view.label, { skip: true }),
    );
  }

  return Object.freeze({ Webview, getAllWebviews, getCurrentWebview });
})();
