// The start page as built and compiled into the application.

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <regex>

#include <marltide/embedded_assets.h>

#include "assets/content_handler.h"
#include "csp_hash_printer.h"
#include "digest.h"

namespace {

// Copies the bytes unchanged into a string, with no text conversion.
std::string text_of(const std::vector<std::uint8_t>& bytes) {
    return {bytes.begin(), bytes.end()};
}

// Returns capture group 1 of the first match, or an empty string when nothing matches; SetUp
// treats an empty string as a failure.
std::string first_match(const std::string& text, const char* pattern) {
    std::smatch match;
    if (!std::regex_search(text, match, std::regex(pattern))) return {};
    return match[1];
}

class EmbeddedFrontEnd : public ::testing::Test {
protected:
    // Reads the built page and takes the script and style keys from its module script and
    // stylesheet tags, so the tests follow whatever file names the build produced.
    void SetUp() override {
        const auto page = store->get("/index.html");
        ASSERT_TRUE(page.has_value());
        html = text_of(*page);
        script_key = first_match(html, R"re(<script type="module" crossorigin src="(/assets/index-[\w-]+\.js)")re");
        style_key = first_match(html, R"re(<link rel="stylesheet" crossorigin href="(/assets/index-[\w-]+\.css)")re");
        ASSERT_FALSE(script_key.empty()) << html;
        ASSERT_FALSE(style_key.empty()) << html;
    }

    // The member initialiser runs in the constructor, so each test has its own store before SetUp
    // reads from it.
    std::unique_ptr<keel::AssetStore> store = marltide::make_embedded_assets();
    std::string html;
    std::string script_key;
    std::string style_key;
};

TEST_F(EmbeddedFrontEnd, HoldsThePageAndTheFilesItLoads) {
    ASSERT_TRUE(store->get(script_key).has_value());
    ASSERT_TRUE(store->get(style_key).has_value());
    // The logos are data URLs inside the page: nothing else is shipped.
    std::vector<std::string> keys;
    for (const keel::StoredAsset& entry : store->entries()) keys.emplace_back(entry.key);
    std::sort(keys.begin(), keys.end());
    // The sorted keys must be exactly the two bundle files and the page, so nothing else is
    // embedded.
    EXPECT_EQ(keys, (std::vector<std::string>{script_key, style_key, "/index.html"}));
    const std::regex data_logo(
        R"re(<img src="data:image/svg\+xml,[^"]+" class="logo (buildtool|windowshell|scriptlang)")re");
    // Exactly three logo images, one for each listed class name, must be inline data URLs.
    EXPECT_EQ(std::distance(std::sregex_iterator(html.begin(), html.end(), data_logo), std::sregex_iterator()), 3);
}

TEST_F(EmbeddedFrontEnd, ScriptHashIsTheDigestOfTheScriptFile) {
    const std::string script = text_of(store->get(script_key).value());
    const std::string digest = keel::embed::csp_sha256_source(script);
    const std::vector<keel::CspHash> expected{{keel::CspHash::Kind::script, digest}};
    // The page's hash list holds a single entry, the SHA-256 source of the script file, and no
    // style hash.
    EXPECT_EQ(store->csp_hashes("/index.html"), expected);
}

TEST_F(EmbeddedFrontEnd, ServedWithTypesAndPolicy) {
    keel::SecurityConfig security;
    security.csp = keel::CspPolicy{"default-src 'self'"};
    const keel::ContentHandler handler(*store, "https://app.marltide.com", security);

    const std::string script_hash(store->csp_hashes("/index.html").at(0).source);
    const keel::ContentResponse page = handler.respond("keel://localhost/");
    EXPECT_EQ(text_of(page.body), html);
    // With no configured headers, the allow-origin header comes first, and the composed policy
    // adds script-src with 'self' and the script's digest.
    EXPECT_EQ(page.headers, (std::vector<std::pair<std::string, std::string>>{
                                {"Access-Control-Allow-Origin", "https://app.marltide.com"},
                                {"Content-Type", "text/html"},
                                {"Content-Security-Policy", "default-src 'self'; script-src 'self' " + script_hash}}));
    // Index 1 is Content-Type, because no configured headers come before the allow-origin header
    // at index 0.
    EXPECT_EQ(handler.respond("keel://localhost" + script_key).headers.at(1).second, "text/javascript");
    EXPECT_EQ(handler.respond("keel://localhost" + style_key).headers.at(1).second, "text/css");
}

}  // namespace
