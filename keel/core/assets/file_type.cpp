#include "assets/file_type.h"

#include <array>
#include <cctype>

namespace keel {

namespace {

using Bytes = std::span<const std::uint8_t>;

bool has_at(Bytes bytes, std::size_t offset, std::string_view signature) {
    if (bytes.size() < offset + signature.size()) return false;
    for (std::size_t i = 0; i < signature.size(); ++i) {
        if (bytes[offset + i] != static_cast<std::uint8_t>(signature[i])) return false;
    }
    return true;
}

struct Signature {
    std::size_t offset;
    std::string_view bytes;
    std::string_view type;
};

// Fixed signatures. Entries that share a prefix (RIFF) carry their
// distinguishing bytes at a later offset.
constexpr std::array<Signature, 22> signatures{{
    {0, std::string_view("\x89PNG\r\n\x1a\n", 8), "image/png"},
    {0, "\xFF\xD8\xFF", "image/jpeg"},
    {0, "GIF87a", "image/gif"},
    {0, "GIF89a", "image/gif"},
    {8, "WEBP", "image/webp"},
    {0, std::string_view("\x00\x00\x01\x00", 4), "image/vnd.microsoft.icon"},
    {0, std::string_view("II*\x00", 4), "image/tiff"},
    {0, std::string_view("MM\x00*", 4), "image/tiff"},
    {8, "WAVE", "audio/wav"},
    {0, "ID3", "audio/mpeg"},
    {0, "OggS", "audio/ogg"},
    {0, "fLaC", "audio/flac"},
    {4, "ftyp", "video/mp4"},
    {0, "\x1A\x45\xDF\xA3", "video/webm"},
    {0, "wOFF", "font/woff"},
    {0, "wOF2", "font/woff2"},
    {0, "OTTO", "font/otf"},
    {0, "%PDF-", "application/pdf"},
    {0, "PK\x03\x04", "application/zip"},
    {0, "\x1F\x8B\x08", "application/gzip"},
    {0, "7z\xBC\xAF\x27\x1C", "application/x-7z-compressed"},
    {0,
     std::string_view("\x00"
                      "asm",
                      4),
     "application/wasm"},
}};

bool is_html_whitespace(std::uint8_t c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r';
}

// The tag openings by which browsers sniff HTML; each must be followed by a
// space or ">" so that "<Bold" or "<pre" is not taken for "<b" or "<p".
constexpr std::array<std::string_view, 17> html_openings{
    "<!DOCTYPE HTML", "<HTML",  "<HEAD", "<SCRIPT", "<IFRAME", "<H1", "<DIV", "<FONT", "<TABLE", "<A",
    "<STYLE",         "<TITLE", "<B",    "<BODY",   "<BR",     "<P",  "<!--"};

bool starts_with_html_tag(Bytes text) {
    for (const std::string_view opening : html_openings) {
        if (text.size() <= opening.size()) continue;
        bool same = true;
        for (std::size_t i = 0; i < opening.size() && same; ++i) {
            same = std::toupper(text[i]) == static_cast<unsigned char>(opening[i]);
        }
        const std::uint8_t after = text[opening.size()];
        if (same && (after == ' ' || after == '>')) return true;
    }
    return false;
}

std::optional<std::string_view> detect_text_type(Bytes bytes) {
    std::size_t start = 0;
    while (start < bytes.size() && is_html_whitespace(bytes[start])) ++start;
    const Bytes text = bytes.subspan(start);
    if (starts_with_html_tag(text)) return "text/html";
    if (has_at(text, 0, "<?xml")) return "text/xml";
    if (has_at(bytes, 0, "#!/")) return "text/x-shellscript";
    return std::nullopt;
}

}  // namespace

std::optional<std::string_view> detect_file_type(std::span<const std::uint8_t> bytes) {
    for (const Signature& signature : signatures) {
        if (!has_at(bytes, signature.offset, signature.bytes)) continue;
        // RIFF containers name their kind at offset 8.
        if (signature.offset == 8 && !has_at(bytes, 0, "RIFF")) continue;
        return signature.type;
    }
    // TrueType has no letters in its signature; it needs a full version word.
    if (has_at(bytes, 0, std::string_view("\x00\x01\x00\x00\x00", 5))) return "font/ttf";
    return detect_text_type(bytes);
}

}  // namespace keel
