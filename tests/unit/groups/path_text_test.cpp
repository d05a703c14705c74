/*
 * Checks the text-only path helpers against expected strings: normalizing, joining, resolving
 * against a working directory, taking the parent, base name and extension, and testing for an
 * absolute path. Most checks are tables of input and expected output run in a loop, with the input
 * streamed into any failure so the failing row is named. No test touches the file system, so every
 * answer depends only on the strings passed in.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "groups/path/path_text.h"

namespace keel {
namespace {

// One row of a table: the text handed to a helper and the exact string it must return. Normalize,
// Dirname and Extension all reuse it.
struct Case {
    std::string input;
    std::string expected;
};

// Normalizing keeps a trailing slash, turns an empty or fully cancelled path into ".", and keeps a
// leading ".." that has nothing to cancel. For example, "../a/../../b" keeps "..", cancels "a"
// with the next "..", and stacks the last "..", giving "../../b".
TEST(PathText, Normalize) {
    const Case cases[] = {
        {"", "."},
        {".", "."},
        {"./", "./"},
        {"/", "/"},
        {"//", "/"},
        {"a//b///c", "a/b/c"},
        {"/a/./b/../c", "/a/c"},
        {"a/b/", "a/b/"},
        {"a/..", "."},
        {"a/../", "./"},
        {"../a/../../b", "../../b"},
        {"/../../a", "/a"},  // the root has no parent
        {"a/b/../../..", ".."},
        {"./.hidden/x/.", ".hidden/x"},
    };
    // Streaming the input after the check labels a failure with the row that caused it.
    for (const auto& c : cases) EXPECT_EQ(normalize_path(c.input), c.expected) << c.input;
}

TEST(PathText, Join) {
    using Parts = std::vector<std::string>;
    EXPECT_EQ(join_paths(Parts{}), ".");
    // Empty parts add nothing, so a join of only empty parts falls back to ".", just as an empty
    // normalize does.
    EXPECT_EQ(join_paths(Parts{"", ""}), ".");
    // The parts are joined with slashes and then normalized: "/a/b/../c" becomes "/a/c".
    EXPECT_EQ(join_paths(Parts{"/a", "b", "../c"}), "/a/c");
    EXPECT_EQ(join_paths(Parts{"a", "", "b/"}), "a/b/");
    EXPECT_EQ(join_paths(Parts{"a", "/b"}), "a/b");  // a later absolute part is joined, not restarted
    EXPECT_EQ(join_paths(Parts{"..", "..", "x"}), "../../x");
}

// Unlike join, resolving restarts at each absolute part, puts the working directory before a
// relative result and drops the trailing slash: {"a", "", "b/"} with "/work" gives "/work/a/b",
// where join gives "a/b/".
TEST(PathText, ResolveStartsFromTheLastAbsolutePart) {
    using Parts = std::vector<std::string>;
    EXPECT_EQ(resolve_paths(Parts{}, "/work"), "/work");
    EXPECT_EQ(resolve_paths(Parts{"a", "", "b/"}, "/work"), "/work/a/b");
    EXPECT_EQ(resolve_paths(Parts{"/x", "a", "/y", "b"}, "/work"), "/y/b");
    // "/work/dir" followed by four ".." runs out of parents after two, and the root has no parent,
    // so the result stops at "/".
    EXPECT_EQ(resolve_paths(Parts{"../../../.."}, "/work/dir"), "/");
    EXPECT_EQ(resolve_paths(Parts{"/"}, "/work"), "/");
}

// The parent of a bare name is ".". Trailing and doubled slashes are ignored before the last
// component is cut off, so "a/b/" and "a//b" both give "a", and "//a" gives "/".
TEST(PathText, Dirname) {
    const Case cases[] = {
        {"", "."},    {"a", "."},   {"a/", "."},   {"/", "/"},    {"/a", "/"},
        {"//a", "/"}, {"a/b", "a"}, {"a/b/", "a"}, {"a//b", "a"}, {"/a/b/c.txt", "/a/b"},
    };
    for (const auto& c : cases) EXPECT_EQ(parent_path(c.input), c.expected) << c.input;
}

TEST(PathText, Basename) {
    EXPECT_EQ(base_name("/a/b/c.txt"), "c.txt");
    EXPECT_EQ(base_name("/a/b/"), "b");
    EXPECT_EQ(base_name("/"), "");
    EXPECT_EQ(base_name(""), "");
    // A suffix is removed only when the name ends with it and some of the name would remain. Here
    // ".txt" leaves "c", while "txt" leaves "c.".
    EXPECT_EQ(base_name("c.txt", ".txt"), "c");
    EXPECT_EQ(base_name("c.txt", "txt"), "c.");
    EXPECT_EQ(base_name(".txt", ".txt"), ".txt");  // the suffix is not the whole name
    EXPECT_EQ(base_name("c.txt", ".md"), "c.txt");
}

TEST(PathText, Extension) {
    // The extension is taken from the last dot of the last component, with a trailing slash
    // ignored. A dot that begins the name does not count, so ".config.json" gives ".json".
    const Case found[] = {{"a/b.txt", ".txt"}, {"a.tar.gz", ".gz"}, {".config.json", ".json"}, {"dir.d/x.y/", ".y"}};
    for (const auto& c : found) {
        const auto ext = extension(c.input);
        ASSERT_TRUE(ext.ok()) << c.input;
        EXPECT_EQ(*ext, c.expected) << c.input;
    }
    // Each of these has no dot after the first character of its last component, or has only a
    // trailing dot. Each must fail with a message that names the path.
    for (const std::string none : {"", "a", ".bashrc", "a.", "dir.d/file", "..", "/"}) {
        const auto ext = extension(none);
        ASSERT_FALSE(ext.ok()) << none;
        EXPECT_EQ(ext.message(), "path " + none + " has no extension");
    }
}

// Only a leading slash makes a path absolute, so "./a" and the empty string are not.
TEST(PathText, IsAbsolute) {
    EXPECT_TRUE(is_absolute_path("/"));
    EXPECT_TRUE(is_absolute_path("/a"));
    EXPECT_FALSE(is_absolute_path(""));
    EXPECT_FALSE(is_absolute_path("a/b"));
    EXPECT_FALSE(is_absolute_path("./a"));
}

}  // namespace
}  // namespace keel
