#include <gtest/gtest.h>

#include "assets/content_handler.h"
#include "test_store.h"

namespace keel {
namespace {

using Headers = std::vector<std::pair<std::string, std::string>>;
using test::text_of;

constexpr const char* dashboard_origin = "https://app.marltide.com";
const std::string index_html = "<!doctype html>\n<html lang=\"en\"><body>start page</body></html>";
const std::string script = "(function(){console.log('hi')})();";
const std::string style = ":root{color:#0f0f0f}";

// A nonce source that always yields 42. The pages given to handlers built with it carry no nonce
// placeholders, so the value never shows up in a body.
Result<std::uint64_t> fixed_nonce() {
    return std::uint64_t{42};
}

// Gives each fallback case a file. /docs has both /docs.html and /docs/index.html, so the
// candidate order decides which one is served, and the key with a space and non-ASCII bytes is
// reachable only through a percent-encoded URL.
void add_front_end(test::TestStore& fixture) {
    fixture.file("/index.html", index_html)
        .file("/assets/index-abc.js", script)
        .file("/assets/index-abc.css", style)
        .file("/docs.html", "<!doctype html><p>docs</p>")
        .file("/docs/index.html", "<!doctype html><p>docs folder</p>")
        .file("/guide/index.html", "<!doctype html><p>guide</p>")
        .file("/logo.png", "\x89PNG\r\n\x1a\nrest-of-picture")
        .file("/a b/\xC3\xA9.txt", "accented");
}

// Returns the first header with exactly this name, or nothing, so a missing header compares
// unequal to any string.
std::optional<std::string> header(const ContentResponse& response, std::string_view name) {
    for (const auto& [key, value] : response.headers) {
        if (key == name) return value;
    }
    return std::nullopt;
}

TEST(ContentHandler, ResolvesRequestsToFiles) {
    struct Case {
        const char* url;
        std::string body;
        const char* type;
    };
    // Every case succeeds with status 200: while index.html exists, a request with no matching
    // file falls back to the root page rather than failing.
    const Case cases[] = {
        {"keel://localhost", index_html, "text/html"},
        {"keel://localhost/", index_html, "text/html"},
        {"keel://localhost/index.html", index_html, "text/html"},
        {"keel://localhost/assets/index-abc.js?v=2#top", script, "text/javascript"},
        {"keel://localhost/assets/index-abc.js#a?b", script, "text/javascript"},
        {"keel://localhost/assets/index-abc.js/", script, "text/javascript"},
        {"keel://localhost/assets%2Findex-abc.css", style, "text/css"},
        {"keel://localhost/a%20b/%C3%A9.txt", "accented", "text/plain"},
        // Candidates in order: the path, then ".html", then "/index.html", then the root page.
        {"keel://localhost/docs", "<!doctype html><p>docs</p>", "text/html"},
        {"keel://localhost/guide", "<!doctype html><p>guide</p>", "text/html"},
        {"keel://localhost/settings", index_html, "text/html"},
        // The type comes from the requested path and the body, not from the file found.
        {"keel://localhost/missing.png", index_html, "text/html"},
        {"keel://localhost/logo.png", "\x89PNG\r\n\x1a\nrest-of-picture", "image/png"},
        // Keys are exact: no case folding, no dot segments, no repair of bad encodings.
        {"keel://localhost/Index.html", index_html, "text/html"},
        {"keel://localhost/assets/../assets/index-abc.js", index_html, "text/html"},
        {"keel://localhost/%FF", index_html, "text/html"},
        // Only one leading slash goes, and the candidate is then already a key.
        {"keel://localhost//assets/index-abc.js", script, "text/javascript"},
        // Another scheme or host is the root.
        {"https://localhost/assets/index-abc.js", index_html, "text/html"},
        {"keel://127.0.0.1/assets/index-abc.js", index_html, "text/html"},
    };
    test::TestStore fixture;
    add_front_end(fixture);
    const ContentHandler handler(fixture.store(), dashboard_origin, SecurityConfig{}, fixed_nonce);
    for (const Case& c : cases) {
        const ContentResponse response = handler.respond(c.url);
        EXPECT_EQ(response.status, 200) << c.url;
        EXPECT_EQ(text_of(response.body), c.body) << c.url;
        EXPECT_EQ(header(response, "Content-Type"), c.type) << c.url;
    }
}

TEST(ContentHandler, HeadersInOrderWithoutPolicy) {
    test::TestStore fixture;
    add_front_end(fixture);
    SecurityConfig security;
    security.headers = {{"X-Frame-Options", "DENY"}, {"Cross-Origin-Opener-Policy", "same-origin"}};
    const ContentHandler handler(fixture.store(), dashboard_origin, security, fixed_nonce);

    const ContentResponse response = handler.respond("keel://localhost/");
    // Configured headers come first in their given order, then the allow-origin header with the
    // handler's origin, then Content-Type. No policy header is added while csp is unset.
    EXPECT_EQ(response.headers, (Headers{{"X-Frame-Options", "DENY"},
                                         {"Cross-Origin-Opener-Policy", "same-origin"},
                                         {"Access-Control-Allow-Origin", dashboard_origin},
                                         {"Content-Type", "text/html"}}));
}

TEST(ContentHandler, HtmlIsRepairedToUtf8AndOtherFilesAreNot) {
    const std::string bad_html = "<!doctype html><p>caf\xE9</p>";
    const std::string bad_text = "caf\xE9";
    test::TestStore fixture;
    fixture.file("/index.html", bad_html).file("/notes.txt", bad_text);
    const ContentHandler handler(fixture.store(), "null", SecurityConfig{}, fixed_nonce);

    // The lone 0xE9 byte is not valid UTF-8 and becomes the replacement sequence EF BF BD in HTML;
    // the same bytes in a .txt file pass through untouched.
    EXPECT_EQ(text_of(handler.respond("keel://localhost/").body), "<!doctype html><p>caf\xEF\xBF\xBD</p>");
    EXPECT_EQ(text_of(handler.respond("keel://localhost/notes.txt").body), bad_text);
}

TEST(ContentHandler, NothingFoundIsAFailureResponse) {
    test::TestStore fixture;
    fixture.file("/assets/app.js", script);
    const ContentHandler handler(fixture.store(), dashboard_origin, SecurityConfig{}, fixed_nonce);

    const ContentResponse response = handler.respond("keel://localhost/nothing/here/?q=1");
    EXPECT_EQ(response.status, 500);
    // Failure responses put Content-Type before the allow-origin header, the reverse of the
    // success order. The body names the path without its leading slash, query or trailing slash.
    EXPECT_EQ(response.headers,
              (Headers{{"Content-Type", "text/plain"}, {"Access-Control-Allow-Origin", dashboard_origin}}));
    EXPECT_EQ(text_of(response.body), "asset not found: nothing/here");
    // A bare host asks for index.html, so that is the name reported when the root page is missing.
    EXPECT_EQ(text_of(handler.respond("keel://localhost").body), "asset not found: index.html");
}

TEST(ContentHandler, DamagedFileFallsThroughToTheNextCandidate) {
    test::TestStore fixture;
    // /docs cannot be decoded, so /docs.html is served. For /guide every candidate fails: the
    // .html file records 10 bytes for a longer page, there is no /guide/index.html, and the root
    // page is damaged. The error therefore names guide.
    fixture.raw("/docs", test::bytes_of("\x1b\xff\xff\xff"), 4)
        .file("/docs.html", "<!doctype html><p>docs</p>")
        .raw("/guide.html", test::brotli("<!doctype html><p>guide</p>" + std::string(200, ' ')), 10)
        .raw("/index.html", test::bytes_of("damaged"), 7);
    const ContentHandler handler(fixture.store(), dashboard_origin, SecurityConfig{}, fixed_nonce);

    EXPECT_EQ(text_of(handler.respond("keel://localhost/docs").body), "<!doctype html><p>docs</p>");
    const ContentResponse guide = handler.respond("keel://localhost/guide");
    EXPECT_EQ(guide.status, 500);
    EXPECT_EQ(text_of(guide.body), "asset not found: guide");
}

TEST(ContentHandler, PolicyHeaderOnlyForHtmlWithAConfiguredPolicy) {
    test::TestStore fixture;
    add_front_end(fixture);
    fixture.global_hash(CspHash::Kind::script, "'sha256-script'")
        .page_hash("/docs.html", CspHash::Kind::style, "'sha256-docs-style'");
    SecurityConfig security;
    security.csp = CspPolicy{"default-src 'self'"};
    const ContentHandler handler(fixture.store(), dashboard_origin, security, fixed_nonce);

    const ContentResponse root = handler.respond("keel://localhost/");
    // The configured policy gains a script-src with 'self' and the global hash. No style-src
    // appears, because the root page has no style hashes.
    EXPECT_EQ(root.headers,
              (Headers{{"Access-Control-Allow-Origin", dashboard_origin},
                       {"Content-Type", "text/html"},
                       {"Content-Security-Policy", "default-src 'self'; script-src 'self' 'sha256-script'"}}));
    // The hashes are those of the page actually served.
    EXPECT_EQ(header(handler.respond("keel://localhost/docs"), "Content-Security-Policy"),
              "default-src 'self'; script-src 'self' 'sha256-script'; style-src 'self' 'sha256-docs-style'");
    // missing.png is answered with the root page's HTML, so it gets the root page's policy.
    EXPECT_EQ(header(handler.respond("keel://localhost/missing.png"), "Content-Security-Policy"),
              "default-src 'self'; script-src 'self' 'sha256-script'");
    // JavaScript is not HTML, so no policy header is sent even though a policy is configured.
    EXPECT_FALSE(header(handler.respond("keel://localhost/assets/index-abc.js"), "Content-Security-Policy"));
}

TEST(ContentHandler, NoncesAreFreshPerResponse) {
    test::TestStore fixture;
    fixture.file("/index.html", "<!doctype html><script nonce=\"{{KEEL_SCRIPT_NONCE}}\">go()</script>");
    SecurityConfig security;
    security.csp = CspPolicy{"script-src 'self'"};
    std::uint64_t next = 0;
    // The source counts up from 1, so the two requests must show nonces 1 and 2 in both the body
    // and the header.
    const ContentHandler handler(fixture.store(), "null", security,
                                 [&next]() -> Result<std::uint64_t> { return ++next; });

    for (const char* nonce : {"1", "2"}) {
        const ContentResponse response = handler.respond("keel://localhost/");
        EXPECT_EQ(text_of(response.body), std::string("<!doctype html><script nonce=\"") + nonce + "\">go()</script>");
        EXPECT_EQ(header(response, "Content-Security-Policy"), std::string("script-src 'self' 'nonce-") + nonce + "'");
    }
}

TEST(ContentHandler, AFailingEntropySourceRefusesThePage) {
    test::TestStore fixture;
    fixture.file("/index.html", "<!doctype html><style nonce=\"{{KEEL_STYLE_NONCE}}\"></style>");
    SecurityConfig security;
    security.csp = CspPolicy{"default-src 'self'"};
    const ContentHandler handler(fixture.store(), dashboard_origin, security,
                                 []() -> Result<std::uint64_t> { return make_error("no entropy"); });

    // The nonce cannot be drawn, so the page is refused with status 500 and the source's error
    // text as its body, rather than served with its placeholder.
    const ContentResponse response = handler.respond("keel://localhost/");
    EXPECT_EQ(response.status, 500);
    EXPECT_EQ(text_of(response.body), "no entropy");
    EXPECT_FALSE(header(response, "Content-Security-Policy"));
}

}  // namespace
}  // namespace keel
