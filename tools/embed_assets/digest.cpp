/*
 * Builds a Content Security Policy hash source with GLib's SHA-256 checksum. The bytes are fed in
 * pieces of 2^30 bytes so each length fits GLib's signed size type. The 32-byte digest is then
 * read out, Base64-encoded and wrapped as 'sha256-…' in single quotes, and unique_ptr deleters
 * free both GLib objects.
 */
#include "digest.h"

#include <array>
#include <memory>

#include <glib.h>

namespace keel::embed {

std::string csp_sha256_source(std::string_view bytes) {
    const std::unique_ptr<GChecksum, decltype(&g_checksum_free)> checksum(g_checksum_new(G_CHECKSUM_SHA256),
                                                                          g_checksum_free);
    // GLib takes signed lengths; feed large inputs in pieces.
    constexpr std::size_t piece = 1u << 30;
    for (std::size_t at = 0; at < bytes.size(); at += piece) {
        const std::string_view part = bytes.substr(at, piece);
        g_checksum_update(checksum.get(), reinterpret_cast<const guchar*>(part.data()),
                          static_cast<gssize>(part.size()));
    }
    std::array<guint8, 32> digest{};
    gsize length = digest.size();
    g_checksum_get_digest(checksum.get(), digest.data(), &length);
    const std::unique_ptr<gchar, decltype(&g_free)> base64(g_base64_encode(digest.data(), length), g_free);
    return "'sha256-" + std::string(base64.get()) + "'";
}

}  // namespace keel::embed
