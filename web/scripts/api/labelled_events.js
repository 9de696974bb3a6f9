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
      const unlistens = await Promise.all(
        dragKinds.map(([name, type]) =>
          this.listen(name, (e) => {
            const payload = { type };
            if (type !== "leave") payload.position = new dpi.PhysicalPosition(e.payload.position.x, e.payload.position.y);
            if (type === "enter" || type === "drop") payload.paths = e.payload.paths;
            handler({ ...e, payload });
          }),
        ),
      );
      return async () => {
        await Promise.all(unlistens.map((unlisten) => unlisten()));
      };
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

  return Object.freeze({ LabelledEventTarget });
})();
