// Runs first in every page: the flag that the page is inside the shell, and
// the object every later bridge script hangs its members on.
Object.defineProperty(window, "isShell", { value: true });
if (!("__SHELL_INTERNALS__" in window)) {
  Object.defineProperty(window, "__SHELL_INTERNALS__", { value: { plugins: {} } });
}
