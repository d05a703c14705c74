/*
 * Checks Version::parse against semantic version text. Valid strings must split into major, minor,
 * patch, pre-release and build parts and print back unchanged through to_string. Malformed strings
 * must be refused.
 */
#include <gtest/gtest.h>

#include <keel/context.h>

namespace keel {
namespace {

struct ValidVersion {
    const char* text;
    std::uint64_t major, minor, patch;
    const char* pre;
    const char* build;
};

TEST(Version, ParsesSemanticVersionsAndWritesThemBack) {
    const ValidVersion cases[] = {
        {"0.1.0", 0, 1, 0, "", ""},
        {"10.20.30", 10, 20, 30, "", ""},
        {"1.2.3-alpha.1", 1, 2, 3, "alpha.1", ""},
        {"1.2.3-x-y.0", 1, 2, 3, "x-y.0", ""},
        {"1.2.3+build.0005", 1, 2, 3, "", "build.0005"},
        {"1.0.0-rc.1+exp.sha.5114f85", 1, 0, 0, "rc.1", "exp.sha.5114f85"},
        {"18446744073709551615.0.0", 18446744073709551615ULL, 0, 0, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto version = Version::parse(c.text);
        ASSERT_TRUE(version.ok()) << version.message();
        EXPECT_EQ(version->major, c.major);
        EXPECT_EQ(version->minor, c.minor);
        EXPECT_EQ(version->patch, c.patch);
        EXPECT_EQ(version->pre, c.pre);
        EXPECT_EQ(version->build, c.build);
        // Printing back must give the input text exactly, so a build part such as "0005" keeps its
        // leading zeros.
        EXPECT_EQ(version->to_string(), c.text);
    }
}

TEST(Version, RejectsMalformedText) {
    // The cases cover missing or extra numeric parts, leading zeros in numbers and in a numeric
    // pre-release part, empty or doubled separators, surrounding spaces, a sign, and
    // 18446744073709551616, one past the largest 64-bit unsigned value.
    const char* const cases[] = {
        "",
        "1",
        "1.2",
        "1.2.3.4",
        "01.2.3",
        "1.02.3",
        "1.2.3-",
        "1.2.3+",
        "1..3",
        "a.b.c",
        "1.2.3-01",
        "1.2.3-al$pha",
        "1.2.3-a..b",
        " 1.2.3",
        "1.2.3 ",
        "-1.2.3",
        "18446744073709551616.0.0",
    };
    for (const char* text : cases) {
        EXPECT_FALSE(Version::parse(text).ok()) << '"' << text << '"';
    }
}

}  // namespace
}  // namespace keel
