/*
 * Chooses a Content-Type for a served file. Sniffed leading bytes win when they are recognised;
 * otherwise the path's extension decides, with "text/html" as the last resort.
 */
#include "assets/media_type.h"

#include <array>
#include <utility>

#include "assets/file_type.h"

namespace keel {

namespace {

constexpr std::array<std::pair<std::string_view, std::string_view>, 16> extension_types{{
    {"css", "text/css"},
    {"less", "text/css"},
    {"sass", "text/css"},
    {"styl", "text/css"},
    {"csv", "text/csv"},
    {"html", "text/html"},
    {"ico", "image/vnd.microsoft.icon"},
    {"js", "text/javascript"},
    {"mjs", "text/javascript"},
    {"json", "application/json"},
    {"jsonld", "application/ld+json"},
    {"mp4", "video/mp4"},
    {"bin", "application/octet-stream"},
    {"rtf", "application/rtf"},
    {"svg", "image/svg+xml"},
    {"txt", "text/plain"},
}};

}  // namespace

std::string_view media_type_by_extension(std::string_view path) {
    const auto dot = path.rfind('.');
    // Without a ".", the whole path is compared.
    const std::string_view extension = dot == std::string_view::npos ? path : path.substr(dot + 1);
    for (const auto& [name, type] : extension_types) {
        // Matching is case-sensitive, so "CSS" is unknown.
        if (name == extension) return type;
    }
    return "text/html";
}

std::string_view media_type_for(std::string_view path, std::span<const std::uint8_t> body) {
    // SVG skips sniffing, since its bytes could be taken for XML.
    if (!path.ends_with(".svg")) {
        if (const auto detected = detect_file_type(body); detected && *detected != "text/plain") return *detected;
    }
    return media_type_by_extension(path);
}

}  // namespace keel
