/*
 * Holds RGBA pixels either as a view of constant data or as an owned vector, with width and height
 * beside them. The two factories choose the storage, rgba() returns a span over either kind, and
 * to_owned() copies the pixels into a new image that no longer depends on the source data.
 */
#pragma once

// An RGBA image: four bytes a pixel (straight alpha), rows from the top.
// The pixels are either borrowed from constant data or owned.

#include <cstdint>
#include <span>
#include <utility>
#include <variant>
#include <vector>

namespace keel {

class Image {
public:
    static Image borrowed(std::span<const std::uint8_t> rgba, std::uint32_t width, std::uint32_t height) {
        return Image(rgba, width, height);
    }
    static Image owned(std::vector<std::uint8_t> rgba, std::uint32_t width, std::uint32_t height) {
        return Image(std::move(rgba), width, height);
    }

    [[nodiscard]] std::uint32_t width() const { return width_; }
    [[nodiscard]] std::uint32_t height() const { return height_; }
    [[nodiscard]] std::span<const std::uint8_t> rgba() const {
        // For owned pixels the span views this image's own vector, so it is valid only while this
        // image lives.
        if (const auto* owned = std::get_if<std::vector<std::uint8_t>>(&pixels_)) return *owned;
        return std::get<std::span<const std::uint8_t>>(pixels_);
    }
    [[nodiscard]] bool is_borrowed() const { return std::holds_alternative<std::span<const std::uint8_t>>(pixels_); }
    // Copies even when the pixels are already owned.
    [[nodiscard]] Image to_owned() const {
        auto px = rgba();
        return owned({px.begin(), px.end()}, width_, height_);
    }

private:
    Image(std::span<const std::uint8_t> rgba, std::uint32_t w, std::uint32_t h)
        : pixels_(rgba), width_(w), height_(h) {}
    Image(std::vector<std::uint8_t> rgba, std::uint32_t w, std::uint32_t h)
        : pixels_(std::move(rgba)), width_(w), height_(h) {}

    // The span alternative keeps no ownership; borrowed data must outlive the image.
    std::variant<std::span<const std::uint8_t>, std::vector<std::uint8_t>> pixels_;
    std::uint32_t width_ = 0;
    std::uint32_t height_ = 0;
};

}  // namespace keel
