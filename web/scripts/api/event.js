const event = (() => {
  // The events the shell itself emits.
  const ShellEvent = Object.freeze({
    WINDOW_RESIZED: "shell://resize",
    WINDOW_MOVED: "shell://move",
    WINDOW_CLOSE_REQUESTED: "shell://close-requested",
    WINDOW_DESTROYED: "shell://destroyed",
    WINDOW_FOCUS: "shell://focus",
    WINDOW_BLUR: "shell://blur",
    WINDOW_SCALE_FACTOR_CHANGED: "shell://scale-change",
    WINDOW_THEME_CHANGED: "shell://theme-changed",
    WINDOW_CREATED: "shell://window-created",
    WEBVIEW_CREATED: "shell://webview-created",
    CREATED: "shell://created",
    DRAG_ENTER: "shell://drag-enter",
    DRAG_OVER: "shell://drag-over",
    DRAG_DROP: "shell://drag-drop",
    DRAG_LEAVE: "shell://drag-leave",
    ERROR: "shell://error",
    RESUMED: "shell://resumed",
    SUSPENDED: "shell://suspended",
  });

  function labelTarget(target) {
    return typeof target === "string" ? { kind: "AnyLabel", label: target } : target;
  }

  async function unlisten(eventName, eventId) {
    // The handler goes at once; an event already on its way finds nothing to run.
    const eventInternals = globalThis.__SHELL_EVENT_PLUGIN_INTERNALS__;
    if (eventInternals) eventInternals.unregisterListener(eventName, eventId);
    await core.invoke("plugin:event|unlisten", { event: eventName, eventId });
  }

  async function listen(eventName, handler, options) {
    const requested = options && options.target;
    const target =
      typeof requested === "string" || (requested !== null && typeof requested === "object")
        ? labelTarget(requested)
        : { kind: "Any" };
    const handlerId = core.transformCallback(handler);
    let eventId;
    try {
      eventId = await core.invoke("plugin:event|listen", { event: eventName, target, handler: handlerId });
    } catch (error) {
      globalThis.__SHELL_INTERNALS__.unregisterCallback(handlerId);
      throw error;
    }
    return () => unlisten(eventName, eventId);
  }

  async function once(eventName, handler, options) {
    return listen(
      eventName,
      (eventData) => {
        unlisten(eventName, eventData.id).catch(() => {});
        return handler(eventData);
      },
      options,
    );
  }

  async function emit(eventName, payload) {
    await core.invoke("plugin:event|emit", { event: eventName, payload });
  }

  async function emitTo(target, eventName, payload) {
    await core.invoke("plugin:event|emit_to", { target: labelTarget(target), event: eventName, payload });
  }

  return Object.freeze({ ShellEvent, emit, emitTo, listen, once });
})();
