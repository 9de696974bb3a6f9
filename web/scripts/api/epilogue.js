  // Not frozen: the opener's API script adds its namespace afterwards.
  return { app, core, dpi, event, image, menu, mocks, path, tray, webview, webviewWindow, window };
})();
window.__SHELL__ = __SHELL_IIFE__;
