// __SHELL__.dpi: sizes and positions in logical units and in physical pixels.
// The window's scale factor converts between them (physical = logical × scale,
// rounded to whole pixels).

export class LogicalSize {
  readonly type: "Logical";
  width: number;
  height: number;
  constructor(width: number, height: number);
  constructor(size: { width: number; height: number });
  toLogical(): LogicalSize;
  toPhysical(scaleFactor: number): PhysicalSize;
  toJSON(): { width: number; height: number };
}

export class PhysicalSize {
  readonly type: "Physical";
  width: number;
  height: number;
  constructor(width: number, height: number);
  constructor(size: { width: number; height: number });
  toLogical(scaleFactor: number): LogicalSize;
  toPhysical(): PhysicalSize;
  toJSON(): { width: number; height: number };
}

/** Either kind; travels as {Logical: {width, height}} or {Physical: {width, height}}. */
export class Size {
  size: LogicalSize | PhysicalSize;
  constructor(size: LogicalSize | PhysicalSize);
  toLogical(scaleFactor: number): LogicalSize;
  toPhysical(scaleFactor: number): PhysicalSize;
  toJSON(): { Logical: { width: number; height: number } } | { Physical: { width: number; height: number } };
}

export class LogicalPosition {
  readonly type: "Logical";
  x: number;
  y: number;
  constructor(x: number, y: number);
  constructor(position: { x: number; y: number });
  toLogical(): LogicalPosition;
  toPhysical(scaleFactor: number): PhysicalPosition;
  toJSON(): { x: number; y: number };
}

export class PhysicalPosition {
  readonly type: "Physical";
  x: number;
  y: number;
  constructor(x: number, y: number);
  constructor(position: { x: number; y: number });
  toLogical(scaleFactor: number): LogicalPosition;
  toPhysical(): PhysicalPosition;
  toJSON(): { x: number; y: number };
}

/** Either kind; travels as {Logical: {x, y}} or {Physical: {x, y}}. */
export class Position {
  position: LogicalPosition | PhysicalPosition;
  constructor(position: LogicalPosition | PhysicalPosition);
  toLogical(scaleFactor: number): LogicalPosition;
  toPhysical(scaleFactor: number): PhysicalPosition;
  toJSON(): { Logical: { x: number; y: number } } | { Physical: { x: number; y: number } };
}
