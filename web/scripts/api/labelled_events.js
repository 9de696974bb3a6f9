// Not a namespace of its own: what window.Window and webview.Webview share.
// Both address events to their label (the drag events included), except for the outcome of creating
// them, which only the page that asked knows; those two events go to the
// object's own listeners and never to the shell.
const labelledEvents = (() => {
  const localEvents = new Set(["shell://created", "shell://error"]);
  const dragKinds = [
    ["shell://drag-enter", "enter"],
    ["shell://drag-over", "over"],
    ["shell://drag-drop", "drop"],
    ["shell://drag-leave", "leave"],
  ];

  // Listens to several events of one target as one listener: all of them, or,
  // when one cannot be listened to, none (those already listened to are let
  // go again) and the failure.
  async function listenAll(target, listens) {
    const outcomes = await Promise.allSettled(listens.map(([name, handler]) => target.listen(name, handler)));
    const unlistens = outcomes.filter((outcome) => outcome.status === "fulfilled").map((outcome) => outcome.value);
    const failed = outcomes.find((outcome) => outcome.status === "rejected");
    if (failed) {
      await Promise.all(unlistens.map((unlisten) => unlisten().catch(() => {})));
      throw failed.reason;
    }
    return async () => {
      await Promise.all(unlistens.map((unlisten) => unlisten()));
    };
  }

  class LabelledEventTarget {
    constructor(label) {
      this.label = label;
      this.listeners = Object.create(null);
    }

    async listen(name, handler) {
      if (localEvents.has(name)) return this.#listenLocally(name, handler);
      return event.listen(name, handler, { target: this.label });
    }
    async once(name, handler) {
      if (localEvents.has(name)) {
        const unlisten = this.#listenLocally(name, (e) => {
          unlisten();
          handler(e);
        });
        return unlisten;
      }
      return event.once(name, handler, { target: this.label });
    }
    async emit(name, payload) {
      if (localEvents.has(name)) return this.#emitLocally(name, payload);
      return event.emit(name, payload);
    }
    async emitTo(target, name, payload) {
      if (localEvents.has(name)) return this.#emitLocally(name, payload);
      return event.emitTo(target, name, payload);
    }

    // The four native drag events as one handler's {type, paths, position}.
    async onDragDropEvent(handler) {
      return listenAll(
        this,
        dragKinds.map(([name, type]) => [
          name,
          (e) => {
            const payload = { type };
            if (type !== "leave") payload.position = new dpi.PhysicalPosition(e.payload.position.x, e.payload.position.y);
            if (type === "enter" || type === "drop") payload.paths = e.payload.paths;
            handler({ ...e, payload });
          },
        ]),
      );
    }

    #listenLocally(name, handler) {
      (this.listeners[name] ||= []).push(handler);
      return async () => {
        const handlers = this.listeners[name];
        const index = handlers ? handlers.indexOf(handler) : -1;
        if (index >= 0) handlers.splice(index, 1);
      };
    }
    #emitLocally(name, payload) {
      for (const handler of [...(this.listeners[name] || [])]) handler({ event: name, id: -1, payload });
    }
  }

  return Object.freeze({ LabelledEventTarget, listenAll });
})();
