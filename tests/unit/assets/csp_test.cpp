/*
 * Tests the CSP helpers. These parse policy text into directives and render it back, recognise a
 * 'self' source in text or list form, and add sources. compose_csp fills nonce placeholders in
 * HTML and extends script-src and style-src with 'self', the nonces and the page's hashes. Each
 * compose case fixes the policy, hashes, modification setting and HTML, then checks both the
 * rewritten HTML and the rendered policy. counting_nonces gives every case a fresh counter, so
 * nonce values depend only on the order in which that case draws them.
 */
#include <gtest/gtest.h>

#include "assets/csp_compose.h"
#include "assets/csp_policy.h"

namespace keel {
namespace {

using Kind = CspHash::Kind;
using PolicyMap = std::map<std::string, std::vector<std::string>>;

// Placeholder hash sources: only their placement in the rendered policy is checked, never their
// digest.
constexpr std::string_view script_hash = "'sha256-1111111111111111111111111111111111111111111='";
constexpr std::string_view style_hash = "'sha256-2222222222222222222222222222222222222222222='";

// Hands out 11, 22, 33, ... so that tests can tell the nonces apart.
NonceSource counting_nonces() {
    // The counter is held through a shared pointer, so copies of the returned function continue
    // one sequence instead of each restarting it.
    auto next = std::make_shared<std::uint64_t>(0);
    return [next]() -> Result<std::uint64_t> { return *next += 11; };
}

TEST(CspPolicy, TextIsParsedAndRendered) {
    struct Case {
        const char* text;
        const char* rendered;
    };
    // Rendering joins directives with a semicolon and a space and joins sources with single
    // spaces, dropping extra whitespace and empty directives.
    const Case cases[] = {
        {"default-src 'self'", "default-src 'self'"},
        {"  default-src 'self' ;img-src  https://a   data: ; ", "default-src 'self'; img-src https://a data:"},
        {"upgrade-insecure-requests; script-src 'none'", "upgrade-insecure-requests; script-src 'none'"},
        {"script-src 'self'; script-src https://evil.example", "script-src 'self'"},  // the first one counts
        {";;", ""},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(render_csp(parse_csp_text(c.text)), c.rendered) << c.text;
}

TEST(CspPolicy, SelfIsAWholeSource) {
    struct Case {
        CspSources sources;
        bool has_self;
    };
    const Case cases[] = {
        {std::string("'self' https://a"), true},
        {std::string("https://a 'self'"), true},
        {std::string("https://a 'self' data:"), true},
        {std::string("'self'"), true},
        {std::string("'self'x https://a"), false},
        {std::string("https://a x'self'"), false},
        {std::string("'selfish'"), false},
        {std::string(""), false},
        {std::vector<std::string>{"https://a", "'self'"}, true},
        {std::vector<std::string>{"'self' https://a"}, false},
        {std::vector<std::string>{}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(has_self_source(c.sources), c.has_self) << render_csp({{"x", c.sources}});
}

TEST(CspPolicy, AddingToTextAndListForms) {
    CspSources text = std::string("https://a");
    // Text form appends after a space, but an empty text takes the source with no leading space;
    // list form appends a new element.
    add_csp_source(text, "'self'");
    EXPECT_EQ(render_csp({{"script-src", text}}), "script-src https://a 'self'");
    CspSources empty_text = std::string();
    add_csp_source(empty_text, "'self'");
    EXPECT_EQ(empty_text, CspSources(std::string("'self'")));
    CspSources list = std::vector<std::string>{"https://a"};
    add_csp_source(list, "'self'");
    EXPECT_EQ(list, CspSources(std::vector<std::string>{"https://a", "'self'"}));
}

struct ComposeCase {
    const char* name;
    CspPolicy policy;
    std::vector<CspHash> hashes;
    // Either a flag, where true forbids changes to every directive, or a list naming the
    // directives to leave unchanged.
    CspModification modification;
    std::string html;
    std::string expected_html;
    std::string expected_policy;
};

TEST(ComposeCsp, AddsHashesAndNonces) {
    const std::string scripts_and_style =
        "<script nonce=\"{{KEEL_SCRIPT_NONCE}}\">a()</script><style nonce=\"{{KEEL_STYLE_NONCE}}\"></style>"
        "<script nonce=\"{{KEEL_SCRIPT_NONCE}}\">b()</script>";
    // A missing script-src or style-src is created with 'self', and 'self' is appended after
    // existing sources only when absent. All script placeholders are filled before the style one,
    // so the scripts take 11 and 22 and the style takes 33 even though it sits between them. With
    // script-src frozen, the script placeholders stay as they are and the style takes the first
    // draw, 11.
    const ComposeCase cases[] = {
        {"a new script-src next to default-src",
         CspPolicy{"default-src 'self'"},
         {{Kind::script, script_hash}},
         false,
         "<p>",
         "<p>",
         "default-src 'self'; script-src 'self' " + std::string(script_hash)},
        {"map form; an existing 'self' is not repeated",
         CspPolicy{PolicyMap{{"default-src", {"'none'"}}, {"script-src", {"'self'", "https://cdn.example"}}}},
         {{Kind::script, script_hash}, {Kind::style, style_hash}},
         false,
         "",
         "",
         "default-src 'none'; script-src 'self' https://cdn.example " + std::string(script_hash) +
             "; style-src 'self' " + std::string(style_hash)},
        {"'self' goes before nonces and hashes",
         CspPolicy{"script-src https://cdn.example"},
         {{Kind::script, script_hash}},
         false,
         "",
         "",
         "script-src https://cdn.example 'self' " + std::string(script_hash)},
        {"nonces in order of replacement, scripts before styles",
         CspPolicy{"default-src 'self'"},
         {{Kind::script, script_hash}},
         false,
         scripts_and_style,
         "<script nonce=\"11\">a()</script><style nonce=\"33\"></style><script nonce=\"22\">b()</script>",
         "default-src 'self'; script-src 'self' 'nonce-11' 'nonce-22' " + std::string(script_hash) +
             "; style-src 'self' 'nonce-33'"},
        {"nothing to allow leaves the directives as configured",
         CspPolicy{"script-src https://only.example;  style-src  x"},
         {},
         false,
         "<p>",
         "<p>",
         "script-src https://only.example; style-src x"},
        {"modification forbidden for all directives",
         CspPolicy{"default-src 'self'"},
         {{Kind::script, script_hash}},
         true,
         scripts_and_style,
         scripts_and_style,
         "default-src 'self'"},
        {"modification forbidden for script-src only",
         CspPolicy{"script-src 'none'"},
         {{Kind::script, script_hash}, {Kind::style, style_hash}},
         std::vector<std::string>{"script-src"},
         scripts_and_style,
         "<script nonce=\"{{KEEL_SCRIPT_NONCE}}\">a()</script><style nonce=\"11\"></style>"
         "<script nonce=\"{{KEEL_SCRIPT_NONCE}}\">b()</script>",
         "script-src 'none'; style-src 'self' 'nonce-11' " + std::string(style_hash)},
        {"an empty list of frozen directives allows everything",
         CspPolicy{"default-src 'self'"},
         {{Kind::style, style_hash}},
         std::vector<std::string>{},
         "",
         "",
         "default-src 'self'; style-src 'self' " + std::string(style_hash)},
    };
    for (const ComposeCase& c : cases) {
        const auto composed = compose_csp(c.html, c.policy, c.hashes, c.modification, counting_nonces());
        ASSERT_TRUE(composed.ok()) << c.name;
        EXPECT_EQ(composed->html, c.expected_html) << c.name;
        EXPECT_EQ(composed->policy, c.expected_policy) << c.name;
    }
}

TEST(OsEntropyNonce, GivesDifferentNumbers) {
    const auto first = os_entropy_nonce();
    const auto second = os_entropy_nonce();
    ASSERT_TRUE(first.ok());
    ASSERT_TRUE(second.ok());
    // Two successive draws from the operating system are compared, and equal values fail the test.
    EXPECT_NE(*first, *second);
}

}  // namespace
}  // namespace keel
