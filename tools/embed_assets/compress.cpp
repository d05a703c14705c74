/*
 * Compresses a whole buffer in one encoder call at Brotli's maximum quality and window. The output
 * is first sized to the encoder's worst-case bound and then shrunk to the length the encoder
 * reports.
 */
#include "compress.h"

#include <brotli/encode.h>

namespace keel::embed {

Result<std::vector<std::uint8_t>> brotli_compress_best(std::string_view bytes) {
    std::size_t size = BrotliEncoderMaxCompressedSize(bytes.size());
    if (size == 0) return make_error("file too large to compress");
    std::vector<std::uint8_t> out(size);
    if (BrotliEncoderCompress(BROTLI_MAX_QUALITY, BROTLI_MAX_WINDOW_BITS, BROTLI_DEFAULT_MODE, bytes.size(),
                              reinterpret_cast<const std::uint8_t*>(bytes.data()), &size, out.data()) == BROTLI_FALSE) {
        return make_error("Brotli compression failed");
    }
    out.resize(size);
    return out;
}

}  // namespace keel::embed
