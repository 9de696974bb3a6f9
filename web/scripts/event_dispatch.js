// The function the shell calls to deliver an event: it runs the handler of
// every listed listener that this page still has a record for.
function dispatchShellEvent(eventData, ids) {
  const registry = window["__internal_unstable_listeners_object_id__"];
  const listeners = (registry && registry[eventData.event]) || [];
  for (const id of ids) {
    const record = listeners[id];
    if (!record) continue;
    eventData.id = id;
    window.__SHELL_INTERNALS__.runCallback(record.handlerId, eventData);
  }
}
Object.defineProperty(window, "__internal_unstable_listeners_function_id__", { value: dispatchShellEvent });
