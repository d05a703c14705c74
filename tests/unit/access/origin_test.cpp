/*
 * Tests OriginClassifier, built from a scheme name, a base URL and a list of registered schemes.
 * Its classify method maps a page address to a local or remote Origin. The tables cover letter
 * case, hosts, ports, other schemes and unparsable input. A remote origin must keep the address
 * unchanged, while a local one carries an empty url.
 */
#include "access/origin.h"

#include <gtest/gtest.h>

namespace keel {
namespace {

struct Case {
    const char* page_url;
    bool local;
};

TEST(OriginClassifier, ContentSchemeAndRegisteredSchemesAreLocal) {
    // From the rows, a registered scheme is local whatever its host or letter case, while http or
    // https on localhost, file pages, about:blank and unparsable text stay remote.
    const OriginClassifier classifier("keel", "keel://localhost", {"keel", "ipc"});
    const Case cases[] = {
        {"keel://localhost/index.html", true},
        {"keel://localhost", true},
        {"KEEL://LocalHost/x", true},
        {"keel://other.host/x", true},  // registered scheme, whatever the host
        {"ipc://localhost/greet", true},
        {"https://app.marltide.com/dashboard", false},
        {"http://127.0.0.1:1420/", false},
        {"http://localhost:1420/", false},
        {"https://localhost/", false},
        {"keelx://localhost/", false},
        {"file:///home/user/index.html", false},
        {"about:blank", false},
        {"not a url", false},
        {"", false},
    };
    for (const auto& c : cases) {
        const auto origin = classifier.classify(c.page_url);
        EXPECT_EQ(origin.is_local(), c.local) << c.page_url;
        // A remote origin keeps the page address as it came.
        EXPECT_EQ(origin.url, c.local ? "" : c.page_url) << c.page_url;
    }
}

TEST(OriginClassifier, BaseUrlMatchesOnSchemeHostAndPort) {
    // A front end served from a development server.
    const OriginClassifier classifier("keel", "http://localhost:1420/", {"keel"});
    // Scheme, host and port must all equal the base's, while path and query are ignored. A URL
    // with no port does not match the explicit 1420.
    const Case cases[] = {
        {"http://localhost:1420/", true},  {"http://localhost:1420/nested/page?q=1", true},
        {"http://localhost:1421/", false}, {"https://localhost:1420/", false},
        {"http://localhost/", false},      {"http://127.0.0.1:1420/", false},
    };
    for (const auto& c : cases) EXPECT_EQ(classifier.classify(c.page_url).is_local(), c.local) << c.page_url;
}

TEST(OriginClassifier, BaseWithoutHostMakesNothingLocal) {
    // With a base that has no host and no registered schemes, even a page identical to the base is
    // remote.
    for (const char* base : {"about:blank", "data:text/html,x", "not a url"}) {
        const OriginClassifier classifier("keel", base, {});
        EXPECT_FALSE(classifier.classify("about:blank").is_local()) << base;
        EXPECT_FALSE(classifier.classify("data:text/html,x").is_local()) << base;
    }
}

}  // namespace
}  // namespace keel
