// The internal ipc function that invoke hands each message to. With the
// brownfield pattern, the only one this shell uses, it goes to the transport
// unchanged.
const internalIpc = Object.freeze(function ipc(message) {
  const pattern = window.__SHELL_INTERNALS__.__SHELL_PATTERN__.pattern;
  if (pattern === "brownfield") {
    window.__SHELL_INTERNALS__.postMessage(message);
    return;
  }
  // Other patterns need a secure frame that this shell never provides; the
  // call is refused loudly rather than sent around it.
  console.error("the bridge pattern " + String(pattern) + " is not supported; the message was not sent");
});
Object.defineProperty(window.__SHELL_INTERNALS__, "ipc", { value: internalIpc });
