/*
 * Exercises the image decoders: the limits of check_image_size, decode_png on whole and damaged
 * PNGs, decode_ico on icon files built byte by byte, decode_image choosing between the two, and
 * load_image_file reading from disk. Inputs come from make_png, make_ico and Dib, so each case
 * controls every header field it touches. Results are compared as RGBA bytes through pixels_of and
 * as messages through error_of. PNG errors are matched by their fixed prefix only, while ICO and
 * size errors are matched whole.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "groups/image/image_decoding.h"
#include "image_files.h"

namespace keel {
namespace {

using testing::ByteVector;
using testing::Dib;
using testing::IcoEntry;
using testing::make_ico;
using testing::make_png;
using testing::two_by_two_bgra;
using testing::two_by_two_rgba;

// Copies the image's RGBA view into a ByteVector so EXPECT_EQ can compare it with a literal.
ByteVector pixels_of(const Image& image) {
    return {image.rgba().begin(), image.rgba().end()};
}

// Gives "decoded" for a success, so a message comparison fails with readable text instead of
// reading message() from a success.
std::string error_of(const Result<Image>& image) {
    return image ? "decoded" : image.message();
}

// 4096 x 4096 (16777216 pixels) passes but one more row fails, so the pixel count is capped. 16384
// x 1 passes and 16385 x 1 fails, so each side has its own cap. Zero sides fail with their own
// message. 2^32 x 2^32 is 2^64, which wraps to 0 in 64 bits.
TEST(ImageSize, Limits) {
    EXPECT_TRUE(check_image_size(1, 1).ok());
    EXPECT_TRUE(check_image_size(4096, 4096).ok());
    EXPECT_TRUE(check_image_size(16384, 1).ok());
    EXPECT_EQ(check_image_size(4096, 4097).message(), "image of 4096 x 4097 pixels is too large");
    EXPECT_EQ(check_image_size(16385, 1).message(), "image of 16385 x 1 pixels is too large");
    EXPECT_EQ(check_image_size(0, 5).message(), "image width and height must not be 0");
    // A product that wraps around 64 bits must not pass.
    EXPECT_FALSE(check_image_size(1ull << 32, 1ull << 32).ok());
}

// The pixel with alpha 0 keeps its colour 1,2,3, and the one with alpha 40 keeps 10,20,30, so no
// premultiplication happens on either side.
TEST(PngDecoding, RoundTripKeepsStraightAlpha) {
    const ByteVector rgba = {1, 2, 3, 0, 10, 20, 30, 40, 255, 255, 255, 255, 0, 0, 0, 128, 9, 8, 7, 6, 5, 4, 3, 2};
    const auto image = decode_image(make_png(3, 2, rgba));
    ASSERT_TRUE(image.ok()) << image.message();
    EXPECT_EQ(image->width(), 3u);
    EXPECT_EQ(image->height(), 2u);
    EXPECT_EQ(pixels_of(*image), rgba);
}

TEST(PngDecoding, BadData) {
    const ByteVector good = make_png(4, 4, ByteVector(64, 7));
    // The first half of the file, so the data ends early.
    ByteVector truncated(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(good.size() / 2));
    ByteVector corrupt = good;
    corrupt[corrupt.size() - 20] ^= 0xFF;  // inside the pixel data: its checksum no longer matches
    // Only the 8-byte signature, with no chunk after it.
    ByteVector signature_only(good.begin(), good.begin() + 8);

    for (const auto& data : {truncated, corrupt, signature_only}) {
        // Only the prefix is fixed; the rest of the message differs from case to case.
        EXPECT_EQ(error_of(decode_png(data)).rfind("invalid PNG data: ", 0), 0u) << error_of(decode_png(data));
    }
    // A well-formed PNG too large to accept gets the same message that check_image_size gives.
    EXPECT_EQ(error_of(decode_png(make_png(16385, 1, ByteVector(16385 * 4, 0)))),
              "image of 16385 x 1 pixels is too large");
}

TEST(ImageDecoding, UnknownFormats) {
    // Empty data, a GIF header and three stray bytes all get the one message, since only PNG and
    // ICO data are recognized.
    for (const ByteVector& data : {ByteVector{}, ByteVector{'G', 'I', 'F', '8', '9', 'a'}, ByteVector{0, 0, 1}}) {
        EXPECT_EQ(error_of(decode_image(data)), "unsupported image format: expected PNG or ICO data");
    }
}

TEST(IcoDecoding, ThirtyTwoBitBitmapUsesItsAlpha) {
    // The bitmap is stored bottom-up as BGRA, so decoding must flip the rows and swap blue with
    // red to reach two_by_two_rgba. The all-zero mask leaves the clear pixel's alpha at 0, so here
    // the alpha bytes win over the mask.
    const auto image = decode_image(make_ico({{2, 2, 32, two_by_two_bgra().bytes()}}));
    ASSERT_TRUE(image.ok()) << image.message();
    EXPECT_EQ(image->width(), 2u);
    EXPECT_EQ(image->height(), 2u);
    EXPECT_EQ(pixels_of(*image), two_by_two_rgba);
}

TEST(IcoDecoding, MaskGivesTransparencyWithoutAlpha) {
    // 24 bits: rows of 6 bytes padded to 8; the mask clears the bottom right.
    Dib rgb;
    rgb.bits = 24;
    // The bottom row comes first: its 255,0,0 is blue and lands in the output's lower left. The
    // top row's 0,0,255 is red and lands at index 0.
    rgb.colors = {255, 0, 0, 9, 9, 9, 0, 0, /* top */ 0, 0, 255, 0, 255, 0, 0, 0};
    // Mask rows are padded to 4 bytes and read from the high bit, so 0x40 in the bottom row marks
    // its second pixel. That pixel is 9,9,9 and comes out with alpha 0; the others get 255.
    rgb.mask = {0x40, 0, 0, 0, /* top */ 0, 0, 0, 0};
    const auto image = decode_ico(make_ico({{2, 2, 24, rgb.bytes()}}));
    ASSERT_TRUE(image.ok()) << image.message();
    EXPECT_EQ(pixels_of(*image), (ByteVector{255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 9, 9, 9, 0}));

    // 32 bits whose alpha is all zero: the mask decides (top left cleared).
    Dib no_alpha;
    // All 16 colour bytes are zero, alpha bytes included.
    no_alpha.colors = ByteVector(16, 0);
    // 0x80 in the top mask row marks output pixel 0, whose alpha is rgba()[3]; pixels 1 and 3 stay
    // opaque.
    no_alpha.mask = {0, 0, 0, 0, /* top */ 0x80, 0, 0, 0};
    const auto masked = decode_ico(make_ico({{2, 2, 32, no_alpha.bytes()}}));
    ASSERT_TRUE(masked.ok()) << masked.message();
    EXPECT_EQ(masked->rgba()[3], 0);
    EXPECT_EQ(masked->rgba()[7], 255);
    EXPECT_EQ(masked->rgba()[15], 255);

    // Without its mask a 24-bit bitmap is opaque.
    rgb.mask.clear();
    // With the mask gone the bitmap holds 16 colour bytes only. The 9,9,9 pixel the mask had
    // cleared now has alpha 255.
    const auto unmasked = decode_ico(make_ico({{2, 2, 24, rgb.bytes()}}));
    ASSERT_TRUE(unmasked.ok()) << unmasked.message();
    EXPECT_EQ(unmasked->rgba()[15], 255);
}

TEST(IcoDecoding, PicksTheLargestEntry) {
    Dib small;
    small.width = 1;
    small.height = 1;
    small.colors = {1, 2, 3, 255};
    small.mask = ByteVector(4, 0);
    const ByteVector png = make_png(3, 1, ByteVector(12, 200));
    // The 2 x 2 entry would be the largest but has no bytes, so the 3 x 1 PNG wins over the 1 x 1
    // bitmap and is decoded as PNG. Alone, an empty entry is an error, as CorruptFiles shows.
    const auto image = decode_ico(make_ico({{1, 1, 32, small.bytes()}, {3, 1, 32, png}, {2, 2, 24, {}}}));
    ASSERT_TRUE(image.ok()) << image.message();  // the 2 x 2 entry has no data: skipped
    EXPECT_EQ(image->width(), 3u);
    EXPECT_EQ(pixels_of(*image), ByteVector(12, 200));
}

TEST(IcoDecoding, EntryPicksDeeperColourOnATie) {
    Dib shallow = two_by_two_bgra();
    shallow.bits = 8;
    // Both entries are 2 x 2 and the 8-bit one comes first. On its own it fails as unsupported, so
    // picking it would fail the test.
    const auto image = decode_ico(make_ico({{2, 2, 8, shallow.bytes()}, {2, 2, 32, two_by_two_bgra().bytes()}}));
    ASSERT_TRUE(image.ok()) << image.message();
    EXPECT_EQ(pixels_of(*image), two_by_two_rgba);
}

TEST(IcoDecoding, CorruptFiles) {
    // Builds a one-entry icon from two_by_two_bgra after change edits one field, so each case
    // breaks a single thing.
    const auto with_dib = [](const std::function<void(Dib&)>& change) {
        Dib dib = two_by_two_bgra();
        change(dib);
        return make_ico({{2, 2, 32, dib.bytes()}});
    };
    const ByteVector good = make_ico({{2, 2, 32, two_by_two_bgra().bytes()}});
    ByteVector far_offset = good;
    // File header 6 bytes, then width, height, colour count and reserved (4), planes and bits (4)
    // and size (4) give 6 + 12 = 18. The original offset 22 becomes 255, past the 86-byte file.
    far_offset[18] = 0xFF;  // the entry's offset
    ByteVector too_many = good;
    // Byte 4 is the low byte of the entry count.
    too_many[4] = 9;  // nine entries announced, one present
    ByteVector no_images = good;
    no_images[4] = 0;
    // Five bytes cut into the 6-byte header.
    ByteVector short_header(good.begin(), good.begin() + 5);
    // 20 bytes cannot hold the 40-byte bitmap header.
    const ByteVector short_dib = make_ico({{2, 2, 32, ByteVector(20, 0)}});
    ByteVector truncated_png = make_png(2, 2, ByteVector(16, 1));
    truncated_png.resize(truncated_png.size() / 2);
    ByteVector dib = two_by_two_bgra().bytes();
    // header_size 40 is stored little-endian, so byte 1 set to 0x0F gives 0x0F * 256 + 40.
    dib[1] = 0x0F;  // a header of 3880 bytes in a bitmap of 64
    const ByteVector oversized_header = make_ico({{2, 2, 32, dib}});

    // Type 2 in the file header is refused, and so is a negative height. Width 100000 passes the
    // format checks and reaches the size check with height 2, not the doubled header height. Width
    // 4 needs 32 colour bytes but only 24 bytes follow the header.
    const std::pair<ByteVector, std::string> cases[] = {
        {short_header, "invalid ICO data: the header is truncated"},
        {make_ico({{2, 2, 32, two_by_two_bgra().bytes()}}, 2), "invalid ICO data: not an icon file"},
        {no_images, "invalid ICO data: the file holds no image"},
        {too_many, "invalid ICO data: the directory is truncated"},
        {far_offset, "invalid ICO data: image data out of bounds"},
        {make_ico({{2, 2, 32, {}}}), "invalid ICO data: image data out of bounds"},
        {short_dib, "invalid ICO data: the bitmap header is truncated"},
        {with_dib([](Dib& d) { d.header_size = 12; }), "invalid ICO data: bad bitmap header size"},
        {oversized_header, "invalid ICO data: bad bitmap header size"},
        {with_dib([](Dib& d) { d.width = 0; }), "invalid ICO data: bad bitmap dimensions"},
        {with_dib([](Dib& d) { d.height = -2; }), "invalid ICO data: bad bitmap dimensions"},
        {with_dib([](Dib& d) { d.bits = 8; }), "unsupported ICO bitmap: 8 bits per pixel"},
        {with_dib([](Dib& d) { d.compression = 3; }), "unsupported ICO bitmap: compressed pixels"},
        {with_dib([](Dib& d) { d.width = 100000; }), "image of 100000 x 2 pixels is too large"},
        {with_dib([](Dib& d) {
             // 12 colour bytes and no mask fall short of the 16 bytes that 2 x 2 pixels at 32 bits
             // need.
             d.colors.resize(12);
             d.mask.clear();
         }),
         "invalid ICO data: the bitmap is truncated"},
        {with_dib([](Dib& d) { d.width = 4; }), "invalid ICO data: the bitmap is truncated"},
    };
    for (const auto& [data, message] : cases) EXPECT_EQ(error_of(decode_ico(data)), message);
    // A PNG inside an icon goes through the PNG decoder, so its error keeps the PNG prefix rather
    // than the ICO one.
    EXPECT_EQ(error_of(decode_ico(make_ico({{2, 2, 32, truncated_png}}))).rfind("invalid PNG data: ", 0), 0u);
}

TEST(ImageFiles, LoadsRegularFilesOnly) {
    // The process id in the folder name keeps concurrent test processes apart.
    const auto folder = std::filesystem::temp_directory_path() / ("keel-image-test-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const auto file = (folder / "icon.png").string();
    {
        const ByteVector png = make_png(1, 1, {1, 2, 3, 4});
        // The temporary stream is destroyed at the end of its statement, so the file is closed
        // before load_image_file reads it.
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    }
    const auto image = load_image_file(file);
    ASSERT_TRUE(image.ok()) << image.message();
    EXPECT_EQ(pixels_of(*image), (ByteVector{1, 2, 3, 4}));

    // A folder and a device file are both refused with the same message.
    EXPECT_EQ(error_of(load_image_file(folder.string())), "failed to read " + folder.string() + ": not a regular file");
    EXPECT_EQ(error_of(load_image_file("/dev/zero")), "failed to read /dev/zero: not a regular file");
    const std::string missing = (folder / "missing.png").string();
    // For a missing file only the prefix is checked, since the reason that follows comes from the
    // system.
    EXPECT_EQ(error_of(load_image_file(missing)).rfind("failed to read " + missing + ": ", 0), 0u);
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace keel
