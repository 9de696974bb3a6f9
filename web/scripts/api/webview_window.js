// The webviewWindow namespace: a window and the one web view that fills it,
// as a single object. It is a Webview with every method of window.Window
// added; where both have a method of the same name (setSize, show, close,
// ...), the window's wins, since the web view follows its window.
const webviewWindow = (() => {
  class WebviewWindow extends webview.Webview {
    constructor(label, options = {}) {
      super(new window.Window(label, { skip: true }), label, { skip: true });
      if (options.skip) return;
      const parent = typeof options.parent === "string" ? options.parent : options.parent && options.parent.label;
      core
        .invoke("plugin:webview|create_webview_window", { options: { ...options, parent, label } })
        .then(() => this.emit("shell://created"))
        .catch((error) => this.emit("shell://error", error));
    }

    static async getByLabel(label) {
      return (await getAllWebviewWindows()).find((view) => view.label === label) || null;
    }
    static getCurrent() {
      return getCurrentWebviewWindow();
    }
    static async getAll() {
      return getAllWebviewWindows();
    }
  }

  for (const name of Object.getOwnPropertyNames(window.Window.prototype)) {
    if (name === "constructor") continue;
    Object.defineProperty(
      WebviewWindow.prototype,
      name,
      Object.getOwnPropertyDescriptor(window.Window.prototype, name),
    );
  }

  function getCurrentWebviewWindow() {
    return new WebviewWindow(globalThis.__SHELL_INTERNALS__.metadata.currentWebview.label, { skip: true });
  }

  async function getAllWebviewWindows() {
    return (await window.getAllWindows()).map((w) => new WebviewWindow(w.label, { skip: true }));
  }

  return Object.freeze({ WebviewWindow, getAllWebviewWindows, getCurrentWebviewWindow });
})();
