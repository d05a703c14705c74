/*
 * Checks the HTML scanner that lists what a page's content security policy must allow, the
 * resolver that turns a script src into an asset key, and the text of a sha256 policy source. The
 * scan cases cover tags in any case, comments that hide code, and damaged markup that must end the
 * scan without a crash. The resolver cases fix which sources stay inside the asset root.
 */
#include <gtest/gtest.h>

#include "digest.h"
#include "page_scan.h"

namespace keel::embed {
namespace {

using Texts = std::vector<std::string>;

TEST(ScanPage, FindsWhatAPolicyMustAllow) {
    struct Case {
        const char* html;
        Texts module_srcs;
        Texts scripts;
        Texts styles;
    };
    // Only module scripts with a src are listed; a classic script src and a stylesheet link give
    // nothing. An empty script still yields one empty body, because its hash must still be
    // allowed. When src is repeated, the first one wins.
    const Case cases[] = {
        {R"(<script type="module" crossorigin src="/assets/index-abc.js"></script>)", {"/assets/index-abc.js"}, {}, {}},
        {"<SCRIPT TYPE=' Module ' SRC=/x.js></SCRIPT>", {"/x.js"}, {}, {}},
        {R"(<script src="/classic.js"></script><link rel="stylesheet" href="/a.css">)", {}, {}, {}},
        {R"(<script type="module">import "./a.js"</script>)", {}, {R"(import "./a.js")"}, {}},
        {"<script>let t = '<div></div>';</script><style>p{color:red}</style>",
         {},
         {"let t = '<div></div>';"},
         {"p{color:red}"}},
        {"<script></script>", {}, {""}, {}},
        {"<!-- <script>old()</script> --><style media=print>\n p{}\n</style>", {}, {}, {"\n p{}\n"}},
        {"<scripts>no</scripts><stylesheet>no</stylesheet><p>script</p>", {}, {}, {}},
        {R"(<script src="/a.js" type="module" src="/b.js"></script>)", {"/a.js"}, {}, {}},
        // Damaged pages end the scan without a crash.
        {R"(<script type="module" src="/a.js)", {}, {}, {}},
        {"<script>never closed", {}, {"never closed"}, {}},
        {"<!-- never closed <script>x</script>", {}, {}, {}},
    };
    for (const Case& c : cases) {
        const PageScan scan = scan_page(c.html);
        EXPECT_EQ(scan.module_script_srcs, c.module_srcs) << c.html;
        EXPECT_EQ(scan.inline_scripts, c.scripts) << c.html;
        EXPECT_EQ(scan.inline_styles, c.styles) << c.html;
    }
}

TEST(ResolveAssetKey, RelativeToThePageAndInsideTheRoot) {
    struct Case {
        const char* page;
        const char* src;
        std::optional<std::string> key;
    };
    // Sources resolve against the page's directory with query and fragment dropped, so
    // docs/page.html plus ../assets/./a.js gives /assets/a.js. Climbing above the root, any scheme
    // and the protocol-relative form all yield nullopt.
    const Case cases[] = {
        {"/index.html", "/assets/a.js", "/assets/a.js"},           {"/index.html", "./assets/a.js", "/assets/a.js"},
        {"/index.html", "assets/a.js?v=2#top", "/assets/a.js"},    {"/docs/page.html", "a.js", "/docs/a.js"},
        {"/docs/page.html", "../assets/./a.js", "/assets/a.js"},   {"/index.html", "../a.js", std::nullopt},
        {"/index.html", "https://cdn.example/a.js", std::nullopt}, {"/index.html", "//cdn.example/a.js", std::nullopt},
        {"/index.html", "data:text/javascript,1", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(resolve_asset_key(c.page, c.src), c.key) << c.page << " " << c.src;
}

TEST(CspSha256Source, KnownDigests) {
    EXPECT_EQ(csp_sha256_source(""), "'sha256-47DEQpj8HBSa+/TImW+5JCeuQeRkm5NMpJWZG3hSuFU='");
    EXPECT_EQ(csp_sha256_source("abc"), "'sha256-ungWv48Bz+pBQUDeXa4iI7ADYaOWF3qctBD/YfIAFa0='");
    // 53 is 8 characters for the quote and sha256- prefix, 44 base64 characters for the 32-byte
    // digest, and the closing quote.
    EXPECT_EQ(csp_sha256_source("abc").size(), 53u);
}

}  // namespace
}  // namespace keel::embed
