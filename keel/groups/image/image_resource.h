#pragma once

// An image kept in the resource tables, as image|new, from_bytes and
// from_path create them; other groups (menus, windows) take images by rid.

#include <utility>

#include <keel/image.h>
#include <keel/resources.h>

namespace keel {

class ImageResource final : public Resource {
public:
    explicit ImageResource(Image image) : image_(std::move(image)) {}
    [[nodiscard]] const Image& image() const { return image_; }

private:
    Image image_;
};

}  // namespace keel
