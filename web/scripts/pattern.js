// The bridge pattern in force. Frozen all the way down so that no page script
// can switch the internal ipc function to another branch.
function deepFreezePattern(value) {
  for (const member of Object.values(value)) {
    if (member !== null && typeof member === "object") deepFreezePattern(member);
  }
  return Object.freeze(value);
}
Object.defineProperty(window.__SHELL_INTERNALS__, "__SHELL_PATTERN__", {
  value: deepFreezePattern({ pattern: "brownfield" }),
});
