/*
 * Scans HTML for script and style elements without a full parser, and resolves script URLs to
 * asset keys. scan_page moves from '<' to '<', skips comments, and reads script and style start
 * tags with read_tag. It takes each element's text up to the next end tag of the same name,
 * matched without regard to case, and sorts inline scripts, inline styles and module script srcs
 * into a PageScan. resolve_asset_key drops any query and fragment, refuses URLs with a scheme or
 * host, joins relative paths to the page's directory and folds "." and ".." segments.
 */
#include "page_scan.h"

#include <cctype>
#include <map>

namespace keel::embed {

namespace {

bool is_space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

char lower(char c) {
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

bool starts_with_ci(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (lower(text[i]) != lower(prefix[i])) return false;
    }
    return true;
}

// This is a case-insensitive search from `from`; it returns npos when no match fits in the
// remaining text.
std::size_t find_ci(std::string_view text, std::string_view needle, std::size_t from) {
    for (std::size_t i = from; i + needle.size() <= text.size(); ++i) {
        if (starts_with_ci(text.substr(i), needle)) return i;
    }
    return std::string_view::npos;
}

// "<script" must be followed by the end of the tag name, not "<scripts".
bool opens_tag(std::string_view text, std::string_view name) {
    // The size check makes sure the character after the name exists; e.g. "<style>" passes, while
    // "<stylesheet" and a bare "<style" at the end of the text fail.
    return text.size() > name.size() + 1 && text[0] == '<' && starts_with_ci(text.substr(1), name) &&
           (is_space(text[name.size() + 1]) || text[name.size() + 1] == '>' || text[name.size() + 1] == '/');
}

struct Tag {
    std::map<std::string, std::string> attributes;  // lower-case names; the first of repeated names counts
    std::size_t end = std::string_view::npos;       // just past '>'
};

// Reads the attributes of the start tag whose name ends at `at`.
Tag read_tag(std::string_view html, std::size_t at) {
    Tag tag;
    std::size_t i = at;
    const auto skip_space = [&] {
        while (i < html.size() && is_space(html[i])) ++i;
    };
    while (true) {
        skip_space();
        // Running out of text before '>' leaves end at npos, and scan_page then stops scanning.
        if (i >= html.size()) return tag;
        if (html[i] == '>') {
            tag.end = i + 1;
            return tag;
        }
        // A '/' between attributes, as in "<script src=x />", is skipped.
        if (html[i] == '/') {
            ++i;
            continue;
        }
        std::string name;
        while (i < html.size() && !is_space(html[i]) && html[i] != '=' && html[i] != '>' && html[i] != '/') {
            name += lower(html[i++]);
        }
        skip_space();
        std::string value;
        if (i < html.size() && html[i] == '=') {
            ++i;
            skip_space();
            // A quoted value runs to the matching quote. An unclosed quote abandons the tag with
            // end still at npos.
            if (i < html.size() && (html[i] == '"' || html[i] == '\'')) {
                const char quote = html[i++];
                const std::size_t close = html.find(quote, i);
                if (close == std::string_view::npos) return tag;
                value = html.substr(i, close - i);
                i = close + 1;
            } else {
                while (i < html.size() && !is_space(html[i]) && html[i] != '>') value += html[i++];
            }
        }
        // emplace keeps the first of repeated names, and an attribute without '=' is stored with
        // an empty value.
        tag.attributes.emplace(std::move(name), std::move(value));
    }
}

std::string trimmed_lower(std::string_view text) {
    while (!text.empty() && is_space(text.front())) text.remove_prefix(1);
    while (!text.empty() && is_space(text.back())) text.remove_suffix(1);
    std::string out;
    for (const char c : text) out += lower(c);
    return out;
}

}  // namespace

PageScan scan_page(std::string_view html) {
    PageScan scan;
    std::size_t i = 0;
    while ((i = html.find('<', i)) != std::string_view::npos) {
        const std::string_view rest = html.substr(i);
        // Comments are skipped whole, so tags inside them are not scanned; an unclosed comment
        // ends the scan.
        if (rest.starts_with("<!--")) {
            const std::size_t close = html.find("-->", i + 4);
            if (close == std::string_view::npos) break;
            i = close + 3;
            continue;
        }
        const bool script = opens_tag(rest, "script");
        if (!script && !opens_tag(rest, "style")) {
            // For any other tag the scan moves one character forward.
            ++i;
            continue;
        }
        const std::string_view name = script ? "script" : "style";
        const Tag tag = read_tag(html, i + 1 + name.size());
        if (tag.end == std::string_view::npos) break;
        // Element text runs to the first end tag: scripts and styles hold raw text.
        const std::size_t close = find_ci(html, std::string("</") + std::string(name), tag.end);
        const std::string_view text =
            html.substr(tag.end, close == std::string_view::npos ? html.npos : close - tag.end);
        const auto src = tag.attributes.find("src");
        // Style text is always recorded, even when a src attribute is present. A script without
        // src is inline. A script with src is recorded only when its type is "module", with case
        // and surrounding space ignored (e.g. " Module "); other external scripts are ignored.
        if (!script) {
            scan.inline_styles.emplace_back(text);
        } else if (src == tag.attributes.end()) {
            scan.inline_scripts.emplace_back(text);
        } else if (const auto type = tag.attributes.find("type");
                   type != tag.attributes.end() && trimmed_lower(type->second) == "module") {
            scan.module_script_srcs.push_back(src->second);
        }
        if (close == std::string_view::npos) break;
        // The scan resumes at the end tag, which is then passed over like any other tag.
        i = close;
    }
    return scan;
}

std::optional<std::string> resolve_asset_key(std::string_view page_key, std::string_view src) {
    // Query and fragment are dropped; e.g. "./app.js?v=2" becomes "./app.js".
    src = src.substr(0, src.find_first_of("?#"));
    // A protocol-relative src or one containing ':' (a scheme such as "https:" or "data:") is not
    // an asset key, and the caller skips it.
    if (src.starts_with("//") || src.find(':') != std::string_view::npos) return std::nullopt;
    std::string joined;
    if (src.starts_with('/')) {
        joined = std::string(src);
    } else {
        // e.g. page "/docs/index.html" with "../assets/a.js" joins to "/docs/../assets/a.js",
        // which folds below to "/assets/a.js".
        joined = std::string(page_key.substr(0, page_key.rfind('/') + 1)) + std::string(src);
    }

    std::vector<std::string> segments;
    std::string_view rest = joined;
    // Asset keys begin with '/', so a relative join starts with it, as does an absolute src.
    rest.remove_prefix(1);  // the leading "/"
    while (true) {
        const std::size_t slash = rest.find('/');
        const std::string_view segment = rest.substr(0, slash);
        if (segment == "..") {
            // A ".." that would climb above the root makes the src unresolvable.
            if (segments.empty()) return std::nullopt;
            segments.pop_back();
        } else if (segment != ".") {
            segments.emplace_back(segment);
        }
        if (slash == std::string_view::npos) break;
        rest.remove_prefix(slash + 1);
    }
    std::string key;
    for (const std::string& segment : segments) key += "/" + segment;
    return key;
}

}  // namespace keel::embed
