// __SHELL__.image: images held by the shell as resources.

import { Resource } from "./core";

export class Image extends Resource {
  constructor(rid: number);
  /** plugin:image|new {rgba, width, height}: width × height × 4 bytes, rows top to bottom. */
  static new(rgba: number[] | Uint8Array | ArrayBuffer, width: number, height: number): Promise<Image>;
  /** plugin:image|from_bytes {bytes}: the bytes of a PNG or ICO file. */
  static fromBytes(bytes: number[] | Uint8Array | ArrayBuffer): Promise<Image>;
  /** plugin:image|from_path {path}: an absolute path to a PNG or ICO file. */
  static fromPath(path: string): Promise<Image>;
  /** plugin:image|rgba {rid}: the pixels, 4 bytes each, rows top to bottom. */
  rgba(): Promise<Uint8Array>;
  /** plugin:image|size {rid} */
  size(): Promise<ImageSize>;
}

export interface ImageSize {
  width: number;
  height: number;
}

/** What commands that take an image accept. */
export type ImageArgument =
  | string
  | Image
  | Uint8Array
  | ArrayBuffer
  | number[]
  | { rgba: number[]; width: number; height: number };

/** An image as a command argument: an Image's rid, bytes as byte values, the rest as given. */
export function transformImage<T>(image: ImageArgument | null | undefined): T;
