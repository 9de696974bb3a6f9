const dpi = (() => {
  const TO_IPC = core.SERIALIZE_TO_IPC_FN;

  // new X(width, height) or new X({width, height}); likewise for positions.
  function pair(args, first, second) {
    if (args.length === 1 && args[0] !== null && typeof args[0] === "object") {
      return [args[0][first], args[0][second]];
    }
    return [args[0], args[1]];
  }

  // Sizes and positions in logical units (device-independent) and in
  // physical pixels; the scale factor of the window converts between them.
  class LogicalSize {
    type = "Logical";

    constructor(...args) {
      [this.width, this.height] = pair(args, "width", "height");
    }

    toLogical() {
      return this;
    }

    toPhysical(scaleFactor) {
      return new PhysicalSize(Math.round(this.width * scaleFactor), Math.round(this.height * scaleFactor));
    }

    [TO_IPC]() {
      return { width: this.width, height: this.height };
    }

    toJSON() {
      return this[TO_IPC]();
    }
  }

  class PhysicalSize {
    type = "Physical";

    constructor(...args) {
      [this.width, this.height] = pair(args, "width", "height");
    }

    toLogical(scaleFactor) {
      return new LogicalSize(this.width / scaleFactor, this.height / scaleFactor);
    }

    toPhysical() {
      return this;
    }

    [TO_IPC]() {
      return { width: this.width, height: this.height };
    }

    toJSON() {
      return this[TO_IPC]();
    }
  }

  // Either kind, travelling as {Logical: {...}} or {Physical: {...}}.
  class Size {
    constructor(size) {
      this.size = size;
    }

    toLogical(scaleFactor) {
      return this.size.toLogical(scaleFactor);
    }

    toPhysical(scaleFactor) {
      return this.size.toPhysical(scaleFactor);
    }

    [TO_IPC]() {
      return { [this.size.type]: { width: this.size.width, height: this.size.height } };
    }

    toJSON() {
      return this[TO_IPC]();
    }
  }

  class LogicalPosition {
    type = "Logical";

    constructor(...args) {
      [this.x, this.y] = pair(args, "x", "y");
    }

    toLogical() {
      return this;
    }

    toPhysical(scaleFactor) {
      return new PhysicalPosition(Math.round(this.x * scaleFactor), Math.round(this.y * scaleFactor));
    }

    [TO_IPC]() {
      return { x: this.x, y: this.y };
    }

    toJSON() {
      return this[TO_IPC]();
    }
  }

  class PhysicalPosition {
    type = "Physical";

    constructor(...args) {
      [this.x, this.y] = pair(args, "x", "y");
    }

    toLogical(scaleFactor) {
      return new LogicalPosition(this.x / scaleFactor, this.y / scaleFactor);
    }

    toPhysical() {
      return this;
    }

    [TO_IPC]() {
      return { x: this.x, y: this.y };
    }

    toJSON() {
      return this[TO_IPC]();
    }
  }

  class Position {
    constructor(position) {
      this.position = position;
    }

    toLogical(scaleFactor) {
      return this.position.toLogical(scaleFactor);
    }

    toPhysical(scaleFactor) {
      return this.position.toPhysical(scaleFactor);
    }

    [TO_IPC]() {
      return { [this.position.type]: { x: this.position.x, y: this.position.y } };
    }

    toJSON() {
      return this[TO_IPC]();
    }
  }

  return Object.freeze({ LogicalPosition, LogicalSize, PhysicalPosition, PhysicalSize, Position, Size });
})();
