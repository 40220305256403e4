/*
 * Copies RGBA pixels into a GdkPixbuf.
 */
#include "platform/linux/image/rgba_pixbuf.hpp"

namespace stillwander::platform {

GObjectRef<GdkPixbuf> pixbuf_from_rgba(const RgbaImage& image) {
  GBytesPtr pixels(g_bytes_new(image.rgba.data(), image.rgba.size()));
  // The pixbuf holds its own reference to the bytes, so `pixels` can drop its one on return.
  return GObjectRef<GdkPixbuf>::adopt(
      gdk_pixbuf_new_from_bytes(pixels.get(), GDK_COLORSPACE_RGB, TRUE, 8, image.width, image.height, image.width * 4));
}

}  // namespace stillwander::platform
