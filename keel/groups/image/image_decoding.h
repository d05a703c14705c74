#pragma once

// Turning image files into RGBA images. Every input is untrusted: sizes are
// capped, arithmetic is checked and bad data is an error, never a crash.

#include <cstdint>
#include <span>
#include <string>

#include <keel/image.h>
#include <keel/result.h>

namespace keel {

// Images larger than this are refused (64 MiB of pixels at the most).
inline constexpr std::uint32_t max_image_side = 16384;
inline constexpr std::uint64_t max_image_pixels = 4096ull * 4096ull;
// Image files larger than this are not read.
inline constexpr std::uint64_t max_image_file_size = 128ull * 1024 * 1024;

// Fails unless 1 <= width, height <= max_image_side and the pixel count is
// within max_image_pixels.
Result<void> check_image_size(std::uint64_t width, std::uint64_t height);

// Whether the data starts like a PNG file, or like an icon file.
bool is_png(std::span<const std::uint8_t> data);
bool is_ico(std::span<const std::uint8_t> data);

Result<Image> decode_png(std::span<const std::uint8_t> data);
// The largest image of the icon file: PNG entries through decode_png,
// bitmap entries of 24 or 32 bits a pixel with their transparency mask.
Result<Image> decode_ico(std::span<const std::uint8_t> data);
// PNG or ICO, told apart by their first bytes.
Result<Image> decode_image(std::span<const std::uint8_t> data);
// Reads a regular file of at most max_image_file_size bytes and decodes it.
Result<Image> load_image_file(const std::string& path);

}  // namespace keel
