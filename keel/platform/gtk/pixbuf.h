#pragma once

// Images as GTK draws them.

#include <gtk/gtk.h>

#include <keel/image.h>

#include "gobject_ptr.h"

namespace keel::gtk {

// A pixbuf holding its own copy of the image's pixels.
GObjectPtr<GdkPixbuf> pixbuf_from(const Image& image);

}  // namespace keel::gtk
