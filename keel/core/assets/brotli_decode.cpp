/*
 * Decodes a whole Brotli stream in a single call into a buffer sized in advance. The decoder is
 * freed by the unique_ptr deleter on every return path. Each result code is mapped to one way the
 * stream can disagree with the recorded size: too long, too short, truncated, damaged, or followed
 * by stray bytes.
 */
#include "assets/brotli_decode.h"

#include <memory>
#include <string>

#include <brotli/decode.h>

namespace keel {

namespace {

struct DecoderDeleter {
    void operator()(BrotliDecoderState* state) const { BrotliDecoderDestroyInstance(state); }
};

}  // namespace

Result<std::vector<std::uint8_t>> brotli_decode_exact(std::span<const std::uint8_t> stream, std::size_t expected_size) {
    const std::unique_ptr<BrotliDecoderState, DecoderDeleter> decoder(
        BrotliDecoderCreateInstance(nullptr, nullptr, nullptr));
    if (!decoder) return make_error("cannot create a Brotli decoder");

    // The decoder writes only into this fixed buffer and cannot grow it.
    std::vector<std::uint8_t> out(expected_size);
    // The decoder wants valid pointers even for empty buffers.
    std::uint8_t empty_out = 0;
    const std::uint8_t empty_in = 0;
    std::size_t available_in = stream.size();
    const std::uint8_t* next_in = stream.empty() ? &empty_in : stream.data();
    std::size_t available_out = out.size();
    std::uint8_t* next_out = out.empty() ? &empty_out : out.data();

    // All input and all output room are handed over at once. NEEDS_MORE_OUTPUT therefore means the
    // buffer filled while data remained: with expected_size 10, a stream that expands to 12 stops
    // here.
    const BrotliDecoderResult result =
        BrotliDecoderDecompressStream(decoder.get(), &available_in, &next_in, &available_out, &next_out, nullptr);
    switch (result) {
        case BROTLI_DECODER_RESULT_SUCCESS:
            // The stream ended with room left. For example, with 100 expected and 90 produced,
            // available_out is 10.
            if (available_out != 0) return make_error("Brotli stream is shorter than its recorded size");
            if (available_in != 0) return make_error("stray bytes after the Brotli stream");
            return out;
        case BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT:
            return make_error("Brotli stream is longer than its recorded size");
        case BROTLI_DECODER_RESULT_NEEDS_MORE_INPUT:
            return make_error("Brotli stream is truncated");
        case BROTLI_DECODER_RESULT_ERROR:
            break;
    }
    // The ERROR case falls through to here with the decoder's own error text, and so does any
    // result not listed above.
    return make_error(std::string("Brotli stream is damaged: ") +
                      BrotliDecoderErrorString(BrotliDecoderGetErrorCode(decoder.get())));
}

}  // namespace keel
