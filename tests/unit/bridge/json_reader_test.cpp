/*
 * Checks read_json against fixed inputs. Each malformed text must fail with one exact message
 * naming the fault and its line and column. Each text the JSON standard allows must succeed and
 * equal what Json::parse builds from the same text. Nesting must be refused one level past
 * json_max_depth. The expected strings are the contract for error positions, so any change to how
 * the reader counts lines or columns shows up here first.
 */
#include "bridge/json_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace keel {
namespace {

// Columns follow a fixed rule. For a bad character, the column is its 1-based position: "[x"
// points at x in column 2, and "[1 2]" points at the 2 in column 4. At end of input, the column is
// the number of characters read so far, so "[" gives column 1 and "" gives column 0. Range errors
// point at the first character of the number: "[0, -1e999]" gives column 5. Surrogate errors point
// just past the escape that proves the surrogate is lone.
TEST(JsonReader, FaultsNameWhatAndWhere) {
    struct Case {
        std::string text;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"", "unexpected end of input at line 1 column 0"},
        {"[", "unexpected end of input at line 1 column 1"},
        {"[x", "expected value at line 1 column 2"},
        {"[1,]", "expected value at line 1 column 4"},
        {"[1 2]", "expected `,` or `]` at line 1 column 4"},
        {"{\"a\" 1}", "expected `:` at line 1 column 6"},
        {"{\"a\":1,}", "key must be a string at line 1 column 8"},
        {"{\"a\":1 \"b\":2}", "expected `,` or `}` at line 1 column 8"},
        {"{a:1}", "key must be a string at line 1 column 2"},
        {"{}x", "trailing characters at line 1 column 3"},
        {"1 2", "trailing characters at line 1 column 3"},
        {"tru", "unexpected end of input at line 1 column 3"},
        {"trux", "expected value at line 1 column 4"},
        {"01", "trailing characters at line 1 column 2"},
        {"-", "unexpected end of input at line 1 column 1"},
        {"1.", "unexpected end of input at line 1 column 2"},
        {"1.e5", "invalid number at line 1 column 3"},
        {"1e+", "unexpected end of input at line 1 column 3"},
        {"+1", "expected value at line 1 column 1"},
        {"1e400", "number out of range at line 1 column 1"},
        {"[0, -1e999]", "number out of range at line 1 column 5"},
        {"\"abc", "unexpected end of input at line 1 column 4"},
        {"\"a\tb\"", "control character in string at line 1 column 3"},
        {"\"\\x\"", "invalid escape at line 1 column 3"},
        {"\"\\u12G4\"", "invalid unicode escape at line 1 column 6"},
        {"\"\\ud800\"", "lone surrogate in string at line 1 column 8"},
        {"\"\\ud800\\u0041\"", "lone surrogate in string at line 1 column 14"},
        {"\"\\udc00\"", "lone surrogate in string at line 1 column 8"},
        {"\"\xFF\"", "invalid UTF-8 in string at line 1 column 2"},
        {"\"\xED\xA0\x80\"", "invalid UTF-8 in string at line 1 column 2"},  // encoded surrogate
        {"\"\xC0\xAF\"", "invalid UTF-8 in string at line 1 column 2"},      // overlong
        {"\xEF\xBB\xBF{}", "expected value at line 1 column 1"},             // no byte-order mark
        // Columns count characters, not bytes; lines count from 1.
        {"{\"\xC3\xA9\xC3\xA9\": x}", "expected value at line 1 column 8"},
        {"{\n\"a\":\n\n  [1,,]}", "expected value at line 4 column 6"},
        {"[1,\r\n2", "unexpected end of input at line 2 column 1"},
        {"//c\n1", "expected value at line 1 column 1"},
        {"NaN", "expected value at line 1 column 1"},
    };
    // ASSERT_FALSE returns from the test body at the first input that unexpectedly parses, so
    // message() is only read from results that failed.
    for (const auto& c : cases) {
        auto value = read_json(c.text);
        ASSERT_FALSE(value.ok()) << c.text;
        EXPECT_EQ(value.message(), c.message) << c.text;
    }
}

// Integers past the 64-bit unsigned maximum and below the 64-bit signed minimum still read. So
// does 1e-400, which underflows toward zero. Only magnitude overflow, such as 1e400 in the fault
// table, is refused.
TEST(JsonReader, ReadsWhatTheStandardAllows) {
    const std::vector<std::string> valid = {
        "0",
        "-0",
        "-0.0e-0",
        "1E+2",
        " \t\r\n{} ",
        "[]",
        "\"\"",
        "null",
        "true",
        "false",
        "\"\\\"\\\\\\/\\b\\f\\n\\r\\t\\u00e9\\ud83d\\ude00\"",
        "\"\xF0\x9F\x98\x80 \xE2\x80\xA8\"",
        "{\"a\":[1,{\"b\":null}],\"c\":\"d\"}",
        "18446744073709551615",
        "18446744073709551616",
        "-9223372036854775809",
        "1e-400",
        "1e308",
    };
    for (const auto& text : valid) {
        auto value = read_json(text);
        ASSERT_TRUE(value.ok()) << text << ": " << value.message();
        // Comparing with Json::parse pins the values produced, not just that the text was
        // accepted.
        EXPECT_EQ(*value, Json::parse(text)) << text;
    }
}

TEST(JsonReader, RefusesNestingBeyondTheLimit) {
    const auto nested = [](std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); };
    EXPECT_TRUE(read_json(nested(json_max_depth)).ok());
    auto deep = read_json(nested(json_max_depth + 1));
    ASSERT_FALSE(deep.ok());
    // The fault points at the bracket that opens level json_max_depth + 1. Column 129 therefore
    // ties this expectation to a json_max_depth of 128.
    EXPECT_EQ(deep.message(), "nesting too deep at line 1 column 129");
    // A page's very deep value costs neither stack nor memory.
    EXPECT_FALSE(read_json(std::string(1'000'000, '[')).ok());
    std::string objects;
    // This text never closes, so it would end in "unexpected end of input" if the depth check did
    // not stop the read first. Only the prefix is checked because the column depends on the
    // 5-character unit.
    for (int i = 0; i < 100'000; ++i) objects += "{\"a\":";
    auto deep_objects = read_json(objects);
    ASSERT_FALSE(deep_objects.ok());
    EXPECT_TRUE(deep_objects.message().starts_with("nesting too deep")) << deep_objects.message();
}

}  // namespace
}  // namespace keel
