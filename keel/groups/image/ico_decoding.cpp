/*
 * Decodes an ICO file into an RGBA image by choosing one entry from the icon directory and
 * decoding its payload. largest_entry scans the directory; decode_ico hands a PNG payload to
 * decode_png and parses anything else with read_bitmap. read_bitmap only records spans into the
 * input, and decode_bitmap turns those spans into top-down RGBA with alpha taken from the pixels
 * or the mask. Offsets are bounds-checked before the little-endian readers touch them.
 */
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "groups/image/image_decoding.h"

namespace keel {

namespace {

// The file header holds three 16-bit fields at offsets 0, 2 and 4. Each directory entry that
// follows it takes 16 bytes.
constexpr std::size_t ico_header_size = 6;
constexpr std::size_t ico_entry_size = 16;
constexpr std::size_t bitmap_header_min = 40;

Error invalid(const std::string& why) {
    return make_error("invalid ICO data: " + why);
}

// Little-endian reads; callers check the bounds first.
std::uint32_t le16(std::span<const std::uint8_t> data, std::size_t at) {
    return std::uint32_t{data[at]} | std::uint32_t{data[at + 1]} << 8;
}
std::uint32_t le32(std::span<const std::uint8_t> data, std::size_t at) {
    // Example: bytes 01 02 03 04 read as 0x04030201.
    return le16(data, at) | le16(data, at + 2) << 16;
}
std::int64_t le32_signed(std::span<const std::uint8_t> data, std::size_t at) {
    const std::uint32_t raw = le32(data, at);
    // Sign-extends the two's-complement value, so 0xFFFFFFFF becomes -1 and a negative width or
    // height is caught by the <= 0 test.
    return raw < 0x80000000u ? std::int64_t{raw} : std::int64_t{raw} - 0x100000000LL;
}

// area is width times height in pixels; offset and size locate the entry's payload within the
// whole file.
struct Entry {
    std::uint64_t area = 0;
    std::uint32_t bit_count = 0;
    std::uint64_t offset = 0;
    std::uint64_t size = 0;
};

// Of the entries whose data lies inside the file, the one with the most
// pixels, and of those the deepest colour.
Result<Entry> largest_entry(std::span<const std::uint8_t> data) {
    if (data.size() < ico_header_size) return invalid("the header is truncated");
    if (le16(data, 0) != 0 || le16(data, 2) != 1) return invalid("not an icon file");
    // count is at most 65535, so 6 + count * 16 cannot overflow.
    const std::size_t count = le16(data, 4);
    if (count == 0) return invalid("the file holds no image");
    if (data.size() < ico_header_size + count * ico_entry_size) return invalid("the directory is truncated");
    std::optional<Entry> best;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t at = ico_header_size + i * ico_entry_size;
        // A width or height byte of 0 stands for 256.
        const std::uint64_t width = data[at] == 0 ? 256 : data[at];
        const std::uint64_t height = data[at + 1] == 0 ? 256 : data[at + 1];
        // Within an entry, the bit count sits at +6, the data size at +8 and the data offset at
        // +12.
        const Entry entry{width * height, le16(data, at + 6), le32(data, at + 12), le32(data, at + 8)};
        // Offset and size are 32-bit values held in 64 bits, so their sum cannot wrap. Empty or
        // out-of-file entries are skipped rather than failing the file.
        if (entry.size == 0 || entry.offset + entry.size > data.size()) continue;
        // A later entry replaces the best only when strictly better, so the first of equal entries
        // wins. Example: 48x48 at 8 bits (area 2304) beats 32x32 at 32 bits (area 1024).
        if (!best || entry.area > best->area || (entry.area == best->area && entry.bit_count > best->bit_count)) {
            best = entry;
        }
    }
    // With count > 0, this is reached only when every entry was skipped.
    if (!best) return invalid("image data out of bounds");
    return *best;
}

struct Bitmap {
    std::uint32_t width = 0;
    std::uint32_t height = 0;  // of the image, without the mask half
    std::uint32_t bits = 0;
    std::span<const std::uint8_t> colors;  // bottom-up rows, padded to 4 bytes
    std::span<const std::uint8_t> mask;    // bottom-up 1-bit rows; empty when absent
    std::size_t color_stride = 0;
    std::size_t mask_stride = 0;
};

Result<Bitmap> read_bitmap(std::span<const std::uint8_t> dib) {
    if (dib.size() < bitmap_header_min) return invalid("the bitmap header is truncated");
    const std::uint64_t header_size = le32(dib, 0);
    // Headers longer than 40 bytes are accepted; the colour data is found after the whole header.
    if (header_size < bitmap_header_min || header_size > dib.size()) return invalid("bad bitmap header size");
    const std::int64_t width = le32_signed(dib, 4);
    const std::int64_t double_height = le32_signed(dib, 8);  // colour rows plus mask rows
    const std::uint32_t bits = le16(dib, 14);
    const std::uint32_t compression = le32(dib, 16);
    const std::uint64_t palette_entries = le32(dib, 32);
    // An odd doubled height cannot be split into equal colour and mask halves.
    if (width <= 0 || double_height <= 0 || double_height % 2 != 0) return invalid("bad bitmap dimensions");
    if (bits != 24 && bits != 32) {
        return make_error("unsupported ICO bitmap: " + std::to_string(bits) + " bits per pixel");
    }
    if (compression != 0) return make_error("unsupported ICO bitmap: compressed pixels");
    const auto w = static_cast<std::uint64_t>(width);
    const auto h = static_cast<std::uint64_t>(double_height / 2);
    KEEL_TRY(check_image_size(w, h));

    Bitmap bitmap;
    bitmap.width = static_cast<std::uint32_t>(w);
    bitmap.height = static_cast<std::uint32_t>(h);
    bitmap.bits = bits;
    // Rows are padded to 32 bits. Example: a 3-pixel row is (72 + 31) / 32 * 4 = 12 bytes at 24
    // bits; its mask row is (3 + 31) / 32 * 4 = 4 bytes.
    bitmap.color_stride = static_cast<std::size_t>((w * bits + 31) / 32 * 4);
    bitmap.mask_stride = static_cast<std::size_t>((w + 31) / 32 * 4);
    // Sizes are capped above, so none of these sums can overflow 64 bits.
    const std::uint64_t colors_at = header_size + std::min<std::uint64_t>(palette_entries, 1u << 20) * 4;
    const std::uint64_t colors_size = std::uint64_t{bitmap.color_stride} * h;
    if (colors_at + colors_size > dib.size()) return invalid("the bitmap is truncated");
    bitmap.colors = dib.subspan(static_cast<std::size_t>(colors_at), static_cast<std::size_t>(colors_size));
    const std::uint64_t mask_at = colors_at + colors_size;
    const std::uint64_t mask_size = std::uint64_t{bitmap.mask_stride} * h;
    // A missing or truncated mask is not an error: mask stays empty and every pixel shows.
    if (mask_at + mask_size <= dib.size()) {
        bitmap.mask = dib.subspan(static_cast<std::size_t>(mask_at), static_cast<std::size_t>(mask_size));
    }
    return bitmap;
}

bool masked_out(const Bitmap& bitmap, std::size_t source_row, std::size_t x) {
    if (bitmap.mask.empty()) return false;  // no mask: every pixel shows
    // source_row counts bottom-up, like the stored rows. Bit 7 of each byte is the leftmost pixel,
    // and a set bit means transparent. Example: x = 10 reads byte 1 of the row and tests 0x80 >> 2
    // = 0x20.
    const std::uint8_t byte = bitmap.mask[source_row * bitmap.mask_stride + x / 8];
    return (byte & (0x80u >> (x % 8))) != 0;
}

Image decode_bitmap(const Bitmap& bitmap) {
    const std::size_t width = bitmap.width;
    const std::size_t height = bitmap.height;
    const std::size_t bytes_per_pixel = bitmap.bits / 8;
    std::vector<std::uint8_t> rgba(width * height * 4);
    bool any_alpha = false;
    for (std::size_t y = 0; y < height; ++y) {
        const std::size_t source_row = height - 1 - y;  // rows are stored bottom-up
        const auto* in = bitmap.colors.data() + source_row * bitmap.color_stride;
        auto* out = rgba.data() + y * width * 4;
        for (std::size_t x = 0; x < width; ++x, in += bytes_per_pixel, out += 4) {
            // Stored pixels are ordered B, G, R (then A), so bytes 0 and 2 swap to give RGBA.
            out[0] = in[2];
            out[1] = in[1];
            out[2] = in[0];
            // 24-bit pixels start opaque; the mask pass below may then clear them.
            out[3] = bitmap.bits == 32 ? in[3] : std::uint8_t{255};
            any_alpha = any_alpha || (bitmap.bits == 32 && in[3] != 0);
        }
    }
    // A 32-bit bitmap with an alpha channel ignores the mask; one whose alpha
    // is all zero (older writers) and every 24-bit one take it from the mask.
    if (!any_alpha) {
        for (std::size_t y = 0; y < height; ++y) {
            for (std::size_t x = 0; x < width; ++x) {
                // Every alpha value is overwritten, including the all-zero alphas of such a 32-bit
                // image.
                rgba[(y * width + x) * 4 + 3] = masked_out(bitmap, height - 1 - y, x) ? 0 : 255;
            }
        }
    }
    return Image::owned(std::move(rgba), bitmap.width, bitmap.height);
}

}  // namespace

Result<Image> decode_ico(std::span<const std::uint8_t> data) {
    auto entry = largest_entry(data);
    if (!entry) return entry.error();
    // largest_entry only returns entries whose offset + size lies within data, so this subspan is
    // in range.
    const auto payload = data.subspan(static_cast<std::size_t>(entry->offset), static_cast<std::size_t>(entry->size));
    // An entry may hold a whole PNG file; its signature picks the decoder.
    if (is_png(payload)) return decode_png(payload);
    auto bitmap = read_bitmap(payload);
    if (!bitmap) return bitmap.error();
    return decode_bitmap(*bitmap);
}

bool is_ico(std::span<const std::uint8_t> data) {
    // The reserved and type fields are read together as one 32-bit value: bytes 00 00 01 00.
    return data.size() >= 4 && le32(data, 0) == 0x00010000u;  // reserved 0, type 1 (icon)
}

}  // namespace keel
