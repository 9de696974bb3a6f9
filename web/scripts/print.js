// Printing goes through the web view service like any other native call, so
// the access table decides whether a page may open the print dialog.
window.print = function print() {
  return window.__SHELL_INTERNALS__.invoke("plugin:webview|print");
};
