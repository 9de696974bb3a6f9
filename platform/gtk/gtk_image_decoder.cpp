#include <gdk-pixbuf/gdk-pixbuf.h>

#include <algorithm>

#include "platform/common/image_format.h"
#include "platform/glib/gobject_ptr.h"
#include "platform/image_decoder.h"

namespace nuvri::platform {
namespace {

using glib::GErrorPtr;
using glib::GObjectPtr;

// The loader for the file's format, chosen from its signature rather than
// left to the toolkit's guess, which would also try every other loader.
const char* loader_type(ImageFormat format) { return format == ImageFormat::png ? "png" : "ico"; }

struct SizeCheck {
  bool too_large = false;
  gint width = 0;
  gint height = 0;
};

// Runs once the header is read, before any pixel memory is allocated.
// Asking for a zero size makes the loader fail there instead of
// decompressing an image that would not fit in memory.
void on_size_prepared(GdkPixbufLoader* loader, gint width, gint height, gpointer data) {
  auto* check = static_cast<SizeCheck*>(data);
  if (image_size_error(static_cast<std::uint64_t>(std::max(width, 0)),
                       static_cast<std::uint64_t>(std::max(height, 0)))) {
    check->too_large = true;
    check->width = width;
    check->height = height;
    gdk_pixbuf_loader_set_size(loader, 0, 0);
  }
}

DecodedImage to_rgba(GdkPixbuf* pixbuf) {
  const int width = gdk_pixbuf_get_width(pixbuf);
  const int height = gdk_pixbuf_get_height(pixbuf);
  const int channels = gdk_pixbuf_get_n_channels(pixbuf);
  const int stride = gdk_pixbuf_get_rowstride(pixbuf);
  const bool alpha = gdk_pixbuf_get_has_alpha(pixbuf);
  const guint8* pixels = gdk_pixbuf_read_pixels(pixbuf);

  DecodedImage image;
  image.width = static_cast<std::uint32_t>(width);
  image.height = static_cast<std::uint32_t>(height);
  image.rgba.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  std::uint8_t* out = image.rgba.data();
  for (int y = 0; y < height; ++y) {
    const guint8* row = pixels + static_cast<std::ptrdiff_t>(y) * stride;
    for (int x = 0; x < width; ++x) {
      const guint8* pixel = row + static_cast<std::ptrdiff_t>(x) * channels;
      *out++ = pixel[0];
      *out++ = pixel[1];
      *out++ = pixel[2];
      *out++ = alpha ? pixel[3] : 0xFF;
    }
  }
  return image;
}

}  // namespace

std::expected<DecodedImage, std::string> decode_image(std::span<const std::uint8_t> bytes) {
  const auto format = sniff_image_format(bytes);
  if (!format) return std::unexpected(std::string(kUnsupportedImageMessage));
  const char* type = loader_type(*format);

  GError* raw_error = nullptr;
  auto loader = GObjectPtr<GdkPixbufLoader>::adopt(gdk_pixbuf_loader_new_with_type(type, &raw_error));
  if (!loader) {
    GErrorPtr error{raw_error};
    return std::unexpected("no decoder for " + std::string(type) +
                           " images: " + (error ? error->message : "unknown error"));
  }
  SizeCheck check;
  g_signal_connect(loader.get(), "size-prepared", G_CALLBACK(on_size_prepared), &check);

  const bool written = gdk_pixbuf_loader_write(loader.get(), bytes.data(), bytes.size(), &raw_error);
  GErrorPtr write_error{raw_error};
  raw_error = nullptr;
  // Closing is needed on every path: it is what ends the decoder's work.
  const bool closed = gdk_pixbuf_loader_close(loader.get(), written ? &raw_error : nullptr);
  GErrorPtr close_error{raw_error};
  g_signal_handlers_disconnect_by_data(loader.get(), &check);

  if (check.too_large) {
    return std::unexpected(
        *image_size_error(static_cast<std::uint64_t>(check.width), static_cast<std::uint64_t>(check.height)));
  }
  if (!written || !closed) {
    const GError* error = write_error ? write_error.get() : close_error.get();
    return std::unexpected("the " + std::string(image_format_name(*format)) +
                           " image could not be decoded: " + (error ? error->message : "unknown error"));
  }
  GdkPixbuf* pixbuf = gdk_pixbuf_loader_get_pixbuf(loader.get());
  if (!pixbuf || gdk_pixbuf_get_bits_per_sample(pixbuf) != 8 || gdk_pixbuf_get_n_channels(pixbuf) < 3) {
    return std::unexpected(std::string("the image could not be decoded"));
  }
  return to_rgba(pixbuf);
}

}  // namespace nuvri::platform
