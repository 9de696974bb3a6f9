// Build-time helper: turns the 32 x 32 rendering of the product's picture
// (data/icon.svg, rendered to PNG by the build) into the raw pixels the
// program embeds as its default window icon: 8-bit RGBA, straight alpha,
// rows top to bottom, no header.
//   nuvri_icon_pixels <in.png> <out.rgba>
#include <gdk-pixbuf/gdk-pixbuf.h>

#include <cstdio>
#include <fstream>
#include <memory>

namespace {

constexpr int kSize = 32;

struct PixbufRelease {
  void operator()(GdkPixbuf* pixbuf) const { g_object_unref(pixbuf); }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: nuvri_icon_pixels <in.png> <out.rgba>\n");
    return 2;
  }
  GError* error = nullptr;
  const std::unique_ptr<GdkPixbuf, PixbufRelease> picture{gdk_pixbuf_new_from_file(argv[1], &error)};
  if (!picture) {
    std::fprintf(stderr, "nuvri_icon_pixels: cannot read %s: %s\n", argv[1], error ? error->message : "unknown error");
    if (error) g_error_free(error);
    return 1;
  }
  GdkPixbuf* pixbuf = picture.get();
  if (gdk_pixbuf_get_width(pixbuf) != kSize || gdk_pixbuf_get_height(pixbuf) != kSize ||
      gdk_pixbuf_get_colorspace(pixbuf) != GDK_COLORSPACE_RGB || gdk_pixbuf_get_bits_per_sample(pixbuf) != 8 ||
      !gdk_pixbuf_get_has_alpha(pixbuf) || gdk_pixbuf_get_n_channels(pixbuf) != 4) {
    std::fprintf(stderr, "nuvri_icon_pixels: %s is not a 32 x 32 8-bit RGBA picture\n", argv[1]);
    return 1;
  }
  // The toolkit keeps alpha straight, as the embedded form wants; only the
  // row stride may carry padding, which the output leaves out.
  const int stride = gdk_pixbuf_get_rowstride(pixbuf);
  const guchar* pixels = gdk_pixbuf_read_pixels(pixbuf);
  std::ofstream out(argv[2], std::ios::binary);
  for (int row = 0; row < kSize; ++row) {
    out.write(reinterpret_cast<const char*>(pixels + static_cast<std::ptrdiff_t>(row) * stride), kSize * 4);
  }
  if (!out) {
    std::fprintf(stderr, "nuvri_icon_pixels: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
