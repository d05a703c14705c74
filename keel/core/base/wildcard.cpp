/*
 * Matches shell-style patterns by walking pattern and text with two cursors. The only backtracking
 * state is the most recent '*' and the text position it currently stops before. When a character
 * fails, the pattern resumes just after that star and the star absorbs one more text character.
 * Sets are checked in place by match_set, which also reports where the set ends so the loop can
 * skip past it.
 */
#include "base/wildcard.h"

#include <cstddef>
#include <optional>

namespace keel {

namespace {

// Matches a "[...]" set at pattern[i] against c. Returns the index after the
// set and whether it matched, or nothing when the set is not closed.
std::optional<std::pair<std::size_t, bool>> match_set(std::string_view pattern, std::size_t i, char c) {
    // j starts after the '['; a leading '!' or '^' only flips the final result.
    std::size_t j = i + 1;
    bool negate = false;
    if (j < pattern.size() && (pattern[j] == '!' || pattern[j] == '^')) {
        negate = true;
        ++j;
    }
    bool matched = false;
    bool first = true;
    // The first member is taken even when it is ']', so "[]a]" matches ']' or 'a'.
    while (j < pattern.size() && (first || pattern[j] != ']')) {
        first = false;
        char lo = pattern[j];
        if (lo == '\\' && j + 1 < pattern.size()) lo = pattern[++j];
        char hi = lo;
        // A range needs something other than ']' after the '-', so in "[a-]" the '-' is a literal
        // member; for "[a-c]" and 'b', lo is 'a', hi is 'c' and the set matches.
        if (j + 2 < pattern.size() && pattern[j + 1] == '-' && pattern[j + 2] != ']') {
            hi = pattern[j + 2];
            if (hi == '\\' && j + 3 < pattern.size()) hi = pattern[++j + 2];
            j += 2;
        }
        if (lo <= c && c <= hi) matched = true;
        ++j;
    }
    // Running off the end means no closing ']', which the caller treats as a literal '['.
    if (j >= pattern.size()) return std::nullopt;
    // j + 1 steps past the ']'; comparing with negate inverts the outcome for "[!...]".
    return std::make_pair(j + 1, matched != negate);
}

}  // namespace

bool wildcard_match(std::string_view pattern, std::string_view text) {
    std::size_t p = 0;
    std::size_t t = 0;
    std::optional<std::size_t> star_p;
    std::size_t star_t = 0;
    while (t < text.size()) {
        bool advanced = false;
        if (p < pattern.size()) {
            const char pc = pattern[p];
            if (pc == '*') {
                // The star first matches nothing; text is not consumed here.
                star_p = p++;
                star_t = t;
                continue;
            }
            if (pc == '?') {
                ++p;
                ++t;
                advanced = true;
            } else if (pc == '[') {
                if (auto set = match_set(pattern, p, text[t])) {
                    if (set->second) {
                        p = set->first;
                        ++t;
                        advanced = true;
                    }
                } else if (text[t] == '[') {
                    ++p;
                    ++t;
                    advanced = true;
                }
            } else {
                char literal = pc;
                std::size_t next = p + 1;
                // A lone trailing backslash falls through and matches a backslash.
                if (pc == '\\' && p + 1 < pattern.size()) {
                    literal = pattern[p + 1];
                    next = p + 2;
                }
                if (literal == text[t]) {
                    p = next;
                    ++t;
                    advanced = true;
                }
            }
        }
        if (advanced) continue;
        // Backtrack: for "*b" against "ab", 'b' fails against 'a', so p returns to 1, star_t
        // becomes 1 and 'b' then matches.
        if (!star_p) return false;
        p = *star_p + 1;
        t = ++star_t;
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

}  // namespace keel
