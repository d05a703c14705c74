/*
 * Dispatches raw bytes to the PNG or ICO decoder by their leading signature, and reads image files
 * from disk under a size cap before decoding them. check_image_size is the shared gate that both
 * decoders call before allocating a pixel buffer.
 */
#include "groups/image/image_decoding.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

namespace keel {

namespace {

constexpr std::array<std::uint8_t, 8> png_signature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

}  // namespace

Result<void> check_image_size(std::uint64_t width, std::uint64_t height) {
    if (width == 0 || height == 0) return make_error("image width and height must not be 0");
    // Each side is checked first, so width * height is at most 16384 * 16384 and cannot overflow.
    // Example: 8192 x 4096 passes the side test, but its 33554432 pixels exceed the 16777216 cap.
    if (width > max_image_side || height > max_image_side || width * height > max_image_pixels) {
        return make_error("image of " + std::to_string(width) + " x " + std::to_string(height) +
                          " pixels is too large");
    }
    return {};
}

bool is_png(std::span<const std::uint8_t> data) {
    return data.size() >= png_signature.size() && std::equal(png_signature.begin(), png_signature.end(), data.begin());
}

Result<Image> decode_image(std::span<const std::uint8_t> data) {
    if (is_png(data)) return decode_png(data);
    if (is_ico(data)) return decode_ico(data);
    return make_error("unsupported image format: expected PNG or ICO data");
}

Result<Image> load_image_file(const std::string& path) {
    const auto failed = [&path](const std::string& why) { return make_error("failed to read " + path + ": " + why); };
    std::error_code error;
    // Only regular files: a FIFO or a device would block or never end.
    if (!std::filesystem::is_regular_file(path, error)) {
        return failed(error ? error.message() : "not a regular file");
    }
    const auto size = std::filesystem::file_size(path, error);
    if (error) return failed(error.message());
    // The size is checked before the buffer is allocated, so an oversized file is never read.
    if (size > max_image_file_size) return failed("the file is too large");
    std::ifstream in(path, std::ios::binary);
    if (!in) return failed(std::strerror(errno));
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // The buffer shrinks to the bytes actually read, so a file that got shorter after file_size is
    // decoded without zero padding.
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return decode_image(bytes);
}

}  // namespace keel
