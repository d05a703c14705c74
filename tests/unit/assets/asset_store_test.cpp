/*
 * Exercises the embedded asset store and the exact-size Brotli decoder beneath it.
 * brotli_decode_exact must return bytes only when the stream is valid, complete, consumed to its
 * last byte and expands to exactly the recorded size. The store tests register files through
 * TestStore and check several things: lookup by exact key, that damaged entries yield nothing,
 * that entries() reports the stored compressed bytes in registration order, and that page-specific
 * CSP hashes follow the global ones.
 */
#include <gtest/gtest.h>

#include "assets/brotli_decode.h"
#include "csp_hash_printer.h"
#include "test_store.h"

namespace keel {
namespace {

using test::brotli;
using test::bytes_of;
using test::text_of;

// 331 bytes: 31 of markup plus 300 of padding.
const std::string page = "<!doctype html><title>x</title>" + std::string(300, 'a');

struct DecodeCase {
    const char* name;
    std::vector<std::uint8_t> stream;
    // The size a store would record for the decoded file; the decoder's output must match it
    // exactly.
    std::size_t recorded_size;
    std::optional<std::string> decoded;  // nothing when the stream must be refused
};

// Keeps only the first half of the stream, so the stream ends partway through.
std::vector<std::uint8_t> truncated(std::vector<std::uint8_t> stream) {
    stream.resize(stream.size() / 2);
    return stream;
}

// Appends one zero byte after a complete stream, leaving input that the exact decoder must refuse.
std::vector<std::uint8_t> with_trailing_byte(std::vector<std::uint8_t> stream) {
    stream.push_back(0);
    return stream;
}

TEST(BrotliDecodeExact, AcceptsOnlyStreamsOfTheRecordedSize) {
    // With the 331-byte page, a recorded size of 330, 332 or 0 is refused; only an empty file may
    // record 0.
    const DecodeCase cases[] = {
        {"exact size", brotli(page), page.size(), page},
        {"empty file", brotli(""), 0, ""},
        {"stream longer than recorded", brotli(page), page.size() - 1, std::nullopt},
        {"stream shorter than recorded", brotli(page), page.size() + 1, std::nullopt},
        {"recorded size zero for a non-empty stream", brotli(page), 0, std::nullopt},
        {"truncated stream", truncated(brotli(page)), page.size(), std::nullopt},
        {"stray bytes after the stream", with_trailing_byte(brotli(page)), page.size(), std::nullopt},
        {"not Brotli at all", bytes_of("this is plain text, not a stream"), 32, std::nullopt},
        {"no bytes", {}, 10, std::nullopt},
    };
    for (const DecodeCase& c : cases) {
        const auto decoded = brotli_decode_exact(c.stream, c.recorded_size);
        ASSERT_EQ(decoded.ok(), c.decoded.has_value()) << c.name;
        if (decoded.ok()) {
            EXPECT_EQ(text_of(*decoded), *c.decoded) << c.name;
        }
    }
}

TEST(EmbeddedAssetStore, GetsFilesByExactKey) {
    test::TestStore fixture;
    fixture.file("/index.html", page).file("/assets/app.js", "console.log(1)");
    const AssetStore& store = fixture.store();

    EXPECT_EQ(text_of(store.get("/index.html").value()), page);
    EXPECT_EQ(text_of(store.get("/assets/app.js").value()), "console.log(1)");
    // Lookup matches bytes exactly, so each of these misses: different case, no leading slash, a
    // trailing slash, or the empty key.
    for (const char* absent : {"/Index.html", "index.html", "/index.html/", "/assets/APP.js", ""}) {
        EXPECT_FALSE(store.get(absent).has_value()) << absent;
    }
}

TEST(EmbeddedAssetStore, DamagedFilesGiveNothing) {
    std::vector<std::uint8_t> flipped = brotli(page);
    flipped[flipped.size() / 2] ^= 0xFF;
    test::TestStore fixture;
    // /oversized records 16 bytes for a 331-byte page, and /flipped has one byte inverted in the
    // middle of a valid stream.
    fixture.raw("/garbage", bytes_of("\x1b\xff\xff\xff"), 4)
        .raw("/oversized", brotli(page), 16)
        .raw("/flipped", flipped, page.size());
    const AssetStore& store = fixture.store();
    for (const char* key : {"/garbage", "/oversized", "/flipped"}) EXPECT_FALSE(store.get(key).has_value()) << key;
}

TEST(EmbeddedAssetStore, EntriesListStoredBytes) {
    const auto js = brotli("let a = 1;");
    test::TestStore fixture;
    fixture.file("/index.html", page).raw("/a.js", js, 10);
    const auto entries = fixture.store().entries();

    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].key, "/index.html");
    // Entries expose the compressed bytes as stored, so file() is shown to store the page's Brotli
    // stream rather than the page itself.
    EXPECT_EQ(std::vector<std::uint8_t>(entries[0].bytes.begin(), entries[0].bytes.end()), brotli(page));
    EXPECT_EQ(entries[1].key, "/a.js");
    EXPECT_EQ(std::vector<std::uint8_t>(entries[1].bytes.begin(), entries[1].bytes.end()), js);
}

TEST(EmbeddedAssetStore, PageHashesFollowTheGlobalOnes) {
    using Kind = CspHash::Kind;
    test::TestStore fixture;
    fixture.file("/index.html", page)
        .global_hash(Kind::script, "'sha256-global'")
        .page_hash("/about.html", Kind::style, "'sha256-about-style'")
        .page_hash("/about.html", Kind::script, "'sha256-about-script'");
    const AssetStore& store = fixture.store();

    const std::vector<CspHash> about{{Kind::script, "'sha256-global'"},
                                     {Kind::style, "'sha256-about-style'"},
                                     {Kind::script, "'sha256-about-script'"}};
    // A page's list holds the global hashes first, then its own in registration order; a page with
    // none of its own gets only the global ones.
    EXPECT_EQ(store.csp_hashes("/about.html"), about);
    EXPECT_EQ(store.csp_hashes("/index.html"), (std::vector<CspHash>{{Kind::script, "'sha256-global'"}}));
}

}  // namespace
}  // namespace keel
