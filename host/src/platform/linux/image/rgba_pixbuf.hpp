#pragma once

#include <gdk-pixbuf/gdk-pixbuf.h>

#include "core/assets/embedded_files.hpp"
#include "platform/linux/glib/glib_ptr.hpp"

namespace stillwander::platform {

// A pixbuf holding its own copy of an 8-bit RGBA image (rows top to bottom, no padding).
GObjectRef<GdkPixbuf> pixbuf_from_rgba(const RgbaImage& image);

}  // namespace stillwander::platform
