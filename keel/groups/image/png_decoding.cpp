#include <png.h>

#include <string>
#include <vector>

#include "groups/image/image_decoding.h"

namespace keel {

namespace {

Error png_error(const png_image& image) {
    return make_error("invalid PNG data: " + std::string(image.message));
}

}  // namespace

Result<Image> decode_png(std::span<const std::uint8_t> data) {
    // libpng's simplified reader keeps its error jumps inside the library,
    // so no longjmp crosses our frames.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_memory(&image, data.data(), data.size()) == 0) return png_error(image);
    if (auto size = check_image_size(image.width, image.height); !size) {
        png_image_free(&image);
        return size.error();
    }
    image.format = PNG_FORMAT_RGBA;
    const std::size_t row_bytes = std::size_t{image.width} * 4;
    std::vector<std::uint8_t> pixels(row_bytes * image.height);
    if (png_image_finish_read(&image, nullptr, pixels.data(), static_cast<png_int_32>(row_bytes), nullptr) == 0) {
        return png_error(image);  // the reader has already released itself
    }
    return Image::owned(std::move(pixels), image.width, image.height);
}

}  // namespace keel
