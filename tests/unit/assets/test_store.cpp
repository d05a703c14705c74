/*
 * Builds an in-memory asset store for tests. file() compresses content with Brotli and records its
 * true size, raw() stores the given bytes and size as they are, and the hash calls add global or
 * per-page policy hashes. Every key and source is kept in owned deques, so the views handed to the
 * store stay valid. store() assembles the store from the collected tables.
 */
#include "test_store.h"

#include <stdexcept>

#include <brotli/encode.h>

namespace keel::test {

std::vector<std::uint8_t> brotli(std::string_view content) {
    // The encoder's worst-case bound sizes the buffer; compression then writes the real length
    // back into size, and the resize below trims the buffer to that length.
    std::size_t size = BrotliEncoderMaxCompressedSize(content.size());
    std::vector<std::uint8_t> out(size);
    if (!BrotliEncoderCompress(5, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, content.size(),
                               reinterpret_cast<const std::uint8_t*>(content.data()), &size, out.data())) {
        throw std::runtime_error("test fixture: Brotli compression failed");
    }
    out.resize(size);
    return out;
}

std::vector<std::uint8_t> bytes_of(std::string_view text) {
    return {text.begin(), text.end()};
}

std::string text_of(const std::vector<std::uint8_t>& bytes) {
    return {bytes.begin(), bytes.end()};
}

// A deque does not move its elements on emplace_back, so the returned view stays valid as more
// strings are kept.
std::string_view TestStore::keep(std::string_view text) {
    return strings_.emplace_back(text);
}

TestStore& TestStore::file(std::string_view key, std::string_view content) {
    return raw(key, brotli(content), content.size());
}

TestStore& TestStore::raw(std::string_view key, std::vector<std::uint8_t> stream, std::size_t recorded_size) {
    const auto& kept = streams_.emplace_back(std::move(stream));
    assets_.push_back({keep(key), kept, recorded_size});
    return *this;
}

TestStore& TestStore::global_hash(CspHash::Kind kind, std::string_view source) {
    global_.push_back({kind, keep(source)});
    return *this;
}

TestStore& TestStore::page_hash(std::string_view page, CspHash::Kind kind, std::string_view source) {
    pages_[keep(page)].push_back({kind, keep(source)});
    return *this;
}

const AssetStore& TestStore::store() {
    if (!store_) {
        // std::map iterates in key order, so the page table comes out sorted by page text; this
        // build runs only on the first call.
        for (const auto& [page, hashes] : pages_) page_table_.push_back({page, hashes});
        store_.emplace(assets_, global_, page_table_);
    }
    return *store_;
}

}  // namespace keel::test
