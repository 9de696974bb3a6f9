// Which window and web view this page is in, as the shell labelled them.
// Configurable so that a page's test helpers can stand in other labels.
Object.defineProperty(window.__SHELL_INTERNALS__, "metadata", {
  value: {
    currentWindow: { label: __TEMPLATE_window_label__ },
    currentWebview: { label: __TEMPLATE_webview_label__ },
  },
  configurable: true,
});
