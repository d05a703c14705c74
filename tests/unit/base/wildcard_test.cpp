/*
 * Checks wildcard_match against a table of glob patterns and texts, case by case.
 */
#include "base/wildcard.h"

#include <gtest/gtest.h>

namespace keel {
namespace {

struct Case {
    const char* pattern;
    const char* text;
    bool match;
};

TEST(Wildcard, Table) {
    // Matching is case-sensitive and must cover the whole text, which is why *a*b*c fails on
    // xaybzcd. A * also spans slashes, ? needs exactly one character, and [!x] negates a class. An
    // unclosed [ is taken literally, and a backslash makes * literal.
    const Case cases[] = {
        {"main", "main", true},
        {"main", "Main", false},
        {"main", "main2", false},
        {"main", "mai", false},
        {"*", "", true},
        {"*", "anything/at/all", true},
        {"m*", "main", true},
        {"*n", "main", true},
        {"m*n", "mn", true},
        {"m?in", "main", true},
        {"m?in", "min", false},
        {"[mM]ain", "Main", true},
        {"[!m]ain", "main", false},
        {"[!m]ain", "Main", true},
        {"win[0-9]", "win7", true},
        {"win[0-9]", "winx", false},
        {"[", "[", true},
        {"a[b", "a[b", true},
        {"https://*", "https://x.y/z?q", true},
        {"https://*", "http://x", false},
        {"mailto:*", "mailto:", true},
        {"*a*b*c", "xaybzc", true},
        {"*a*b*c", "xaybzcd", false},
        {"\\*", "*", true},
        {"\\*", "x", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(wildcard_match(c.pattern, c.text), c.match) << c.pattern << " vs " << c.text;
    }
}

}  // namespace
}  // namespace keel
