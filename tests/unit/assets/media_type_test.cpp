/*
 * Tests media_type_for, which picks a type from a file's leading bytes and falls back to the
 * extension of its path. Also tests window_origin, which reduces an initial URL to its scheme,
 * host and explicit port, or to the string "null".
 */
#include <gtest/gtest.h>

#include "assets/media_type.h"
#include "assets/window_origin.h"
#include "test_store.h"

namespace keel {
namespace {

using test::bytes_of;
using namespace std::string_literals;

// The s suffix makes this a std::string, so the embedded zero bytes are kept instead of ending the
// literal.
const std::string png_header = "\x89PNG\r\n\x1a\n\0\0\0\rIHDR"s;

TEST(MediaType, LeadingBytesFirstThenTheExtension) {
    struct Case {
        const char* path;
        std::string body;
        const char* type;
    };
    // When the bytes are not recognised, an unknown or differently cased extension falls back to
    // text/html. A name without a dot is looked up whole, so css gives text/css and settings gives
    // text/html. <pre> and <bold> only begin like <p and <b, and a bare <p is not enough, so these
    // and the empty body fall through to the .js extension.
    const Case cases[] = {
        // The three files of a built front end.
        {"index.html", "<!doctype html>\n<html lang=\"en\">", "text/html"},
        {"assets/index-abc.js", "(function(){let e=1})();", "text/javascript"},
        {"assets/index-abc.css", ":root{color:#0f0f0f}", "text/css"},
        // Recognised bytes win over the extension, in both directions.
        {"logo.png", png_header, "image/png"},
        {"missing.png", "<!doctype html><p>start page</p>", "text/html"},
        {"page.html", png_header, "image/png"},
        {"notes.txt", "#!/bin/sh\necho hi", "text/x-shellscript"},
        {"font.bin", "wOF2\0\1\0\0"s, "font/woff2"},
        {"clip.dat",
         "\0\0\0\x18"
         "ftypmp42"s,
         "video/mp4"},
        {"photo.webp", "RIFF\x10\0\0\0WEBPVP8 "s, "image/webp"},
        {"sound.webp", "RIFF\x10\0\0\0WAVEfmt "s, "audio/wav"},
        {"feed.rss", "<?xml version=\"1.0\"?><rss/>", "text/xml"},
        // ".svg" skips the bytes: its XML prolog says nothing about the picture.
        {"logo.svg", "<?xml version=\"1.0\"?><svg xmlns=\"http://www.w3.org/2000/svg\"/>", "image/svg+xml"},
        // Unrecognised bytes: the extension decides, exactly and case-sensitively.
        {"readme.txt", "just words", "text/plain"},
        {"data.json", "{\"a\":1}", "application/json"},
        {"icon.ico", "not an icon", "image/vnd.microsoft.icon"},
        {"archive.tar", "no signature", "text/html"},
        {"STYLE.CSS", "p{}", "text/html"},
        {"settings", "plain", "text/html"},
        {"css", "p{}", "text/css"},
        // Near misses of HTML tags are not HTML.
        {"a.js", "<pre>", "text/javascript"},
        {"b.js", "<bold>", "text/javascript"},
        {"c.js", "<p", "text/javascript"},
        {"empty.js", "", "text/javascript"},
    };
    for (const Case& c : cases) EXPECT_EQ(media_type_for(c.path, bytes_of(c.body)), c.type) << c.path;
}

TEST(WindowOrigin, SchemeHostAndExplicitPort) {
    struct Case {
        const char* initial_url;
        const char* origin;
    };
    // Schemes without a host, file URLs and unparsable text all give "null", including a data URL
    // written with two slashes and a host.
    const Case cases[] = {
        {"https://app.marltide.com/dashboard", "https://app.marltide.com"},
        {"http://localhost:1420/", "http://localhost:1420"},
        {"https://app.marltide.com:8443/x?y#z", "https://app.marltide.com:8443"},
        {"https://app.marltide.com:443/", "https://app.marltide.com"},  // the default port is not explicit
        {"keel://localhost/index.html", "keel://localhost"},
        {"data:text/html,<p>hi</p>", "null"},
        {"data://host/x", "null"},
        {"about:blank", "null"},
        {"file:///home/user/page.html", "null"},
        {"not an address", "null"},
        {"", "null"},
    };
    for (const Case& c : cases) EXPECT_EQ(window_origin(c.initial_url), c.origin) << c.initial_url;
}

}  // namespace
}  // namespace keel
