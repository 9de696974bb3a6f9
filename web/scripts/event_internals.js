// Lets the page API's unlisten functions drop a listener's handler at once,
// before the shell has confirmed the unlisten; the listener record stays, and
// an event that still reaches it finds no callback to run.
Object.defineProperty(window, "__SHELL_EVENT_PLUGIN_INTERNALS__", {
  value: {
    unregisterListener(event, eventId) {
      const registry = window["__internal_unstable_listeners_object_id__"];
      const listeners = registry && registry[event];
      const record = listeners && listeners[eventId];
      if (record) window.__SHELL_INTERNALS__.unregisterCallback(record.handlerId);
    },
  },
});
