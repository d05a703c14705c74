/*
 * Keeps a content-security policy as an ordered list of named directives, whose sources are either
 * a list or one space-separated text. Text policies are parsed into list sources. Callers then
 * find or create a directive, check it for 'self' and append sources, and render_csp writes the
 * header value back.
 */
#include "assets/csp_policy.h"

#include <algorithm>

namespace keel {

namespace {

// Trims the whitespace set used by HTML before a piece is split at spaces.
std::string_view trim(std::string_view text) {
    const auto is_space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; };
    while (!text.empty() && is_space(text.front())) text.remove_prefix(1);
    while (!text.empty() && is_space(text.back())) text.remove_suffix(1);
    return text;
}

// Splits only at ' '. Runs of spaces yield empty words, which are dropped, so "a  b" gives [a, b].
std::vector<std::string> split_words(std::string_view text) {
    std::vector<std::string> words;
    while (!text.empty()) {
        const auto space = text.find(' ');
        const std::string_view word = text.substr(0, space);
        if (!word.empty()) words.emplace_back(word);
        if (space == std::string_view::npos) break;
        text.remove_prefix(space + 1);
    }
    return words;
}

bool has_directive(const CspDirectives& directives, std::string_view name) {
    return std::any_of(directives.begin(), directives.end(),
                       [name](const CspDirective& directive) { return directive.name == name; });
}

}  // namespace

// Example: " default-src 'self';; script-src a b; default-src x" gives default-src ['self'] and
// script-src [a, b]; the empty piece and the second default-src are skipped.
CspDirectives parse_csp_text(std::string_view text) {
    CspDirectives directives;
    while (!text.empty()) {
        const auto semicolon = text.find(';');
        std::vector<std::string> words = split_words(trim(text.substr(0, semicolon)));
        if (!words.empty() && !has_directive(directives, words.front())) {
            std::string name = std::move(words.front());
            words.erase(words.begin());
            directives.push_back({std::move(name), std::move(words)});
        }
        if (semicolon == std::string_view::npos) break;
        text.remove_prefix(semicolon + 1);
    }
    return directives;
}

CspDirectives csp_directives(const CspPolicy& policy) {
    if (const auto* text = std::get_if<std::string>(&policy)) return parse_csp_text(*text);
    CspDirectives directives;
    for (const auto& [name, sources] : std::get<1>(policy)) directives.push_back({name, sources});
    return directives;
}

std::string render_csp(const CspDirectives& directives) {
    std::string out;
    for (const CspDirective& directive : directives) {
        if (!out.empty()) out += "; ";
        out += directive.name;
        // Text sources are copied verbatim. An empty text or an empty list leaves only the
        // directive name.
        if (const auto* text = std::get_if<std::string>(&directive.sources)) {
            if (!text->empty()) out += " " + *text;
            continue;
        }
        for (const std::string& source : std::get<0>(directive.sources)) out += " " + source;
    }
    return out;
}

CspDirective& csp_directive(CspDirectives& directives, std::string_view name) {
    const auto found = std::find_if(directives.begin(), directives.end(),
                                    [name](const CspDirective& directive) { return directive.name == name; });
    if (found != directives.end()) return *found;
    // A new directive goes last, and the returned reference is invalidated by any later push_back
    // on the vector.
    directives.push_back({std::string(name), std::vector<std::string>{}});
    return directives.back();
}

bool has_self_source(const CspSources& sources) {
    constexpr std::string_view self = "'self'";
    if (const auto* list = std::get_if<0>(&sources)) return std::find(list->begin(), list->end(), self) != list->end();
    // In a text, 'self' must be a whole word: "'self'x" is some other source.
    const auto words = split_words(std::get<std::string>(sources));
    return std::find(words.begin(), words.end(), self) != words.end();
}

void add_csp_source(CspSources& sources, std::string_view source) {
    if (auto* list = std::get_if<0>(&sources)) {
        list->emplace_back(source);
        return;
    }
    auto& text = std::get<std::string>(sources);
    // No duplicate check is made; csp_compose tests has_self_source first where doubling matters.
    if (!text.empty()) text += ' ';
    text += source;
}

}  // namespace keel
