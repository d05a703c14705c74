#include "pixbuf.h"

namespace keel::gtk {

GObjectPtr<GdkPixbuf> pixbuf_from(const Image& image) {
    // GdkPixbuf wants straight-alpha RGBA rows, which is what Image holds;
    // the bytes object copies them.
    const auto pixels = image.rgba();
    g_autoptr(GBytes) bytes = g_bytes_new(pixels.data(), pixels.size());
    const int width = static_cast<int>(image.width());
    const int height = static_cast<int>(image.height());
    return GObjectPtr<GdkPixbuf>::adopt(
        gdk_pixbuf_new_from_bytes(bytes, GDK_COLORSPACE_RGB, TRUE, 8, width, height, width * 4));
}

}  // namespace keel::gtk
