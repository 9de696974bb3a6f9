// The image namespace: images held by the shell as resources, made from
// RGBA pixels or from PNG and ICO files, and read back as pixels.
const image = (() => {
  const command = (name) => "plugin:image|" + name;

  class Image extends core.Resource {
    constructor(rid) {
      super(rid);
    }

    // `rgba`: width * height * 4 bytes, rows top to bottom.
    static async new(rgba, width, height) {
      return new Image(await core.invoke(command("new"), { rgba: transformImage(rgba), width, height }));
    }
    // The bytes of a PNG or ICO file.
    static async fromBytes(bytes) {
      return new Image(await core.invoke(command("from_bytes"), { bytes: transformImage(bytes) }));
    }
    // An absolute path to a PNG or ICO file.
    static async fromPath(path) {
      return new Image(await core.invoke(command("from_path"), { path }));
    }

    async rgba() {
      // Raw bytes arrive as an ArrayBuffer, or as an array of byte values
      // when the page's calls go through message posting.
      return new Uint8Array(await core.invoke(command("rgba"), { rid: this.rid }));
    }
    async size() {
      return core.invoke(command("size"), { rid: this.rid });
    }
  }

  // An image as commands take one: an Image by its resource id, bytes as an
  // array of byte values, a path or {rgba, width, height} as they are.
  function transformImage(image) {
    if (image === null || image === undefined) return null;
    if (typeof image === "string") return image;
    if (image instanceof Image) return image.rid;
    if (image instanceof ArrayBuffer) return Array.from(new Uint8Array(image));
    if (ArrayBuffer.isView(image)) return Array.from(new Uint8Array(image.buffer, image.byteOffset, image.byteLength));
    return image;
  }

  return Object.freeze({ Image, transformImage });
})();
