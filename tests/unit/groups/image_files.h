#pragma once

// Small image files built in the tests: PNGs through libpng, icon files and
// their bitmaps byte by byte.

#include <png.h>

#include <cstdint>
#include <stdexcept>
#include <vector>

namespace keel::testing {

using ByteVector = std::vector<std::uint8_t>;

inline ByteVector make_png(std::uint32_t width, std::uint32_t height, const ByteVector& rgba) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = width;
    image.height = height;
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    if (png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), 0, nullptr) == 0) {
        throw std::runtime_error(image.message);
    }
    ByteVector out(size);
    if (png_image_write_to_memory(&image, out.data(), &size, 0, rgba.data(), 0, nullptr) == 0) {
        throw std::runtime_error(image.message);
    }
    out.resize(size);
    return out;
}

inline void put16(ByteVector& out, std::uint32_t value) {
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}
inline void put32(ByteVector& out, std::uint32_t value) {
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}

// A bitmap as icon files hold it: a 40-byte header whose height counts the
// colour rows and the mask rows, then both (each bottom-up, padded).
struct Dib {
    std::int32_t width = 2;
    std::int32_t height = 2;  // of the image; the header says twice as much
    std::uint32_t bits = 32;
    std::uint32_t compression = 0;
    std::uint32_t header_size = 40;
    ByteVector colors;
    ByteVector mask;

    [[nodiscard]] ByteVector bytes() const {
        ByteVector out;
        put32(out, header_size);
        put32(out, static_cast<std::uint32_t>(width));
        put32(out, static_cast<std::uint32_t>(height * 2));
        put16(out, 1);  // planes
        put16(out, bits);
        put32(out, compression);
        for (int i = 0; i < 5; ++i) put32(out, 0);  // image size, resolution, palette counts
        out.resize(std::max<std::size_t>(out.size(), header_size));
        out.insert(out.end(), colors.begin(), colors.end());
        out.insert(out.end(), mask.begin(), mask.end());
        return out;
    }
};

struct IcoEntry {
    std::uint8_t width = 0;  // 0 stands for 256
    std::uint8_t height = 0;
    std::uint16_t bits = 32;
    ByteVector data;
};

inline ByteVector make_ico(const std::vector<IcoEntry>& entries, std::uint16_t type = 1) {
    ByteVector out;
    put16(out, 0);
    put16(out, type);
    put16(out, static_cast<std::uint32_t>(entries.size()));
    std::uint32_t offset = static_cast<std::uint32_t>(6 + 16 * entries.size());
    for (const auto& entry : entries) {
        out.push_back(entry.width);
        out.push_back(entry.height);
        out.push_back(0);  // colour count
        out.push_back(0);  // reserved
        put16(out, 1);     // planes
        put16(out, entry.bits);
        put32(out, static_cast<std::uint32_t>(entry.data.size()));
        put32(out, offset);
        offset += static_cast<std::uint32_t>(entry.data.size());
    }
    for (const auto& entry : entries) out.insert(out.end(), entry.data.begin(), entry.data.end());
    return out;
}

// 2 x 2, 32 bits: red, half-transparent green / blue, clear (top-down).
inline Dib two_by_two_bgra() {
    Dib dib;
    dib.colors = {
        255, 0, 0,   255, 0, 0,   0, 0,    // bottom row: blue, clear
        0,   0, 255, 255, 0, 255, 0, 128,  // top row: red, green at half
    };
    dib.mask = ByteVector(8, 0);
    return dib;
}

inline const ByteVector two_by_two_rgba = {255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 255, 0, 0, 0, 0};

}  // namespace keel::testing
