/*
 * Table-driven checks of URL parsing and lossy percent-decoding. Each accepted case fixes the
 * scheme, host, port, path and origin after normalising. Each rejected case only has to fail.
 */
#include "base/url.h"

#include <gtest/gtest.h>

namespace keel {
namespace {

struct UrlCase {
    const char* text;
    bool ok;
    const char* scheme;
    const char* host;
    int port;  // -1: none
    const char* path;
    const char* origin;
};

class UrlParse : public ::testing::TestWithParam<UrlCase> {};

TEST_P(UrlParse, ParsesOrRejects) {
    const UrlCase& c = GetParam();
    auto url = Url::parse(c.text);
    ASSERT_EQ(url.ok(), c.ok) << c.text;
    if (!c.ok) return;
    EXPECT_EQ(url->scheme, c.scheme);
    EXPECT_EQ(url->host, c.host);
    EXPECT_EQ(url->port ? *url->port : -1, c.port);
    EXPECT_EQ(url->path, c.path);
    EXPECT_EQ(url->origin(), c.origin);
}

// Scheme and host are lowered, a default port such as 443 for https is dropped, and query and
// fragment are cut from the path. A keel URL with no path keeps an empty path while http gets a
// slash. Schemes without an authority, such as data and mailto, get the origin null. Ports above
// 65535, non-digit ports, spaces in the host, and a missing or digit-led scheme are refused.
INSTANTIATE_TEST_SUITE_P(
    Table, UrlParse,
    ::testing::Values(UrlCase{"https://app.marltide.com/dashboard", true, "https", "app.marltide.com", -1, "/dashboard",
                              "https://app.marltide.com"},
                      UrlCase{"HTTP://LocalHost:1420", true, "http", "localhost", 1420, "/", "http://localhost:1420"},
                      UrlCase{"https://example.com:443/x?q#f", true, "https", "example.com", -1, "/x",
                              "https://example.com"},
                      UrlCase{"keel://localhost", true, "keel", "localhost", -1, "", "keel://localhost"},
                      UrlCase{"keel://anything/a/b", true, "keel", "anything", -1, "/a/b", "keel://anything"},
                      UrlCase{"http://[::1]:8080/", true, "http", "[::1]", 8080, "/", "http://[::1]:8080"},
                      UrlCase{"data:text/html,hi", true, "data", "", -1, "text/html,hi", "null"},
                      UrlCase{"mailto:a@b.c", true, "mailto", "", -1, "a@b.c", "null"},
                      UrlCase{"index.html", false, "", "", -1, "", ""}, UrlCase{"null", false, "", "", -1, "", ""},
                      UrlCase{"", false, "", "", -1, "", ""}, UrlCase{"1http://x", false, "", "", -1, "", ""},
                      UrlCase{"https://", false, "", "", -1, "", ""}, UrlCase{"https:foo", false, "", "", -1, "", ""},
                      UrlCase{"http://host:99999/", false, "", "", -1, "", ""},
                      UrlCase{"http://host:12a/", false, "", "", -1, "", ""},
                      UrlCase{"http://ho st/", false, "", "", -1, "", ""}));

// Valid escapes decode to raw bytes. Bytes that do not form valid UTF-8, including the overlong
// pair C0 AF, each become one replacement character. A lone percent sign or bad hex digits are
// kept as typed.
TEST(PercentDecode, InvalidUtf8BecomesReplacementCharacter) {
    EXPECT_EQ(percent_decode_lossy("a%2Fb"), "a/b");
    EXPECT_EQ(percent_decode_lossy("%E2%82%AC"), "\xE2\x82\xAC");
    EXPECT_EQ(percent_decode_lossy("%FF"), "\xEF\xBF\xBD");
    EXPECT_EQ(percent_decode_lossy("%C0%AF"), "\xEF\xBF\xBD\xEF\xBF\xBD");  // overlong
    EXPECT_EQ(percent_decode_lossy("100%"), "100%");
    EXPECT_EQ(percent_decode_lossy("%zz%4"), "%zz%4");
}

}  // namespace
}  // namespace keel
