/*
 * Tests the bridge's message layer in both directions. parse_ipc_message turns a page's JSON text
 * and URL into a call record, or into a message the page can log. console_error_script wraps such
 * a message as a console.error call. reply_script turns a Reply into the script that runs a page
 * callback: ok replies target the callback id, and error replies target the error id. An object or
 * array whose JSON text is longer than json_parse_threshold is sent as JSON.parse of a
 * single-quoted literal from js_string_literal instead of inline source. The last tests pin what
 * that literal escapes.
 */
#include "bridge/message.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bridge/js_text.h"

namespace keel {
namespace {

// Passed as the page URL to every parse, and copied unchanged into page_url.
constexpr const char* page = "https://app.marltide.com/dashboard";

// Unknown fields such as "extra" are ignored. The header written as X-One is read back as x-one.
// 4294967295, the largest unsigned 32-bit value, is accepted as a callback id.
TEST(IpcMessage, ParsesACompleteMessage) {
    auto call = parse_ipc_message(
        R"({"cmd":"plugin:event|listen","callback":4294967295,"error":0,"payload":{"name":"Ana"},)"
        R"("options":{"headers":{"X-One":"1"},"customProtocolIpcBlocked":true},"__KEEL_KEY__":"k","extra":1})",
        page);
    ASSERT_TRUE(call.ok()) << call.message();
    EXPECT_EQ(call->command, "plugin:event|listen");
    EXPECT_EQ(call->callback_id, 4294967295u);
    EXPECT_EQ(call->error_id, 0u);
    EXPECT_EQ(std::get<Json>(call->payload), Json({{"name", "Ana"}}));
    EXPECT_EQ(call->headers.get("x-one"), "1");
    EXPECT_EQ(call->key, "k");
    EXPECT_EQ(call->page_url, page);

    // "options" may be left out entirely, which leaves the record with no headers.
    auto bare = parse_ipc_message(R"({"cmd":"greet","callback":1,"error":2,"payload":null,"__KEEL_KEY__":"k"})", page);
    ASSERT_TRUE(bare.ok()) << bare.message();
    EXPECT_TRUE(std::get<Json>(bare->payload).is_null());
    EXPECT_TRUE(bare->headers.entries().empty());
}

// JSON syntax faults come back as the reader's own text with no prefix. Shape faults get the
// "invalid IPC message:" prefix and name the field in backticks. The callback id must be a JSON
// integer within unsigned 32 bits: -1, 4294967296, 1.0 and "1" are all refused.
TEST(IpcMessage, RefusesWrongShapesWithTheTextThePageLogs) {
    // Shared so that each case that builds on it carries exactly one fault.
    const std::string ids = R"("callback":1,"error":2,)";
    struct Case {
        std::string text;
        std::string error;
    };
    const std::vector<Case> cases = {
        {"{", "unexpected end of input at line 1 column 1"},
        {"[]", "invalid IPC message: expected an object"},
        {R"({"callback":1,"error":2,"payload":{},"__KEEL_KEY__":"k"})", "invalid IPC message: missing field `cmd`"},
        {R"({"cmd":5,"callback":1,"error":2,"payload":{},"__KEEL_KEY__":"k"})",
         "invalid IPC message: field `cmd` must be a string"},
        {R"({"cmd":"a","callback":-1,"error":2,"payload":{},"__KEEL_KEY__":"k"})",
         "invalid IPC message: field `callback` must be an unsigned 32-bit integer"},
        {R"({"cmd":"a","callback":4294967296,"error":2,"payload":{},"__KEEL_KEY__":"k"})",
         "invalid IPC message: field `callback` must be an unsigned 32-bit integer"},
        {R"({"cmd":"a","callback":1.0,"error":2,"payload":{},"__KEEL_KEY__":"k"})",
         "invalid IPC message: field `callback` must be an unsigned 32-bit integer"},
        {R"({"cmd":"a","callback":"1","error":2,"payload":{},"__KEEL_KEY__":"k"})",
         "invalid IPC message: field `callback` must be an unsigned 32-bit integer"},
        {R"({"cmd":"a","callback":1,"payload":{},"__KEEL_KEY__":"k"})", "invalid IPC message: missing field `error`"},
        {R"({"cmd":"a",)" + ids + R"("__KEEL_KEY__":"k"})", "invalid IPC message: missing field `payload`"},
        {R"({"cmd":"a",)" + ids + R"("payload":{},"options":[],"__KEEL_KEY__":"k"})",
         "invalid IPC message: field `options` must be an object"},
        {R"({"cmd":"a",)" + ids + R"("payload":{},"options":{"headers":{"A":1}},"__KEEL_KEY__":"k"})",
         "invalid IPC message: header `A` must be a string"},
        {R"({"cmd":"a",)" + ids + R"("payload":{},"options":{"headers":"A"},"__KEEL_KEY__":"k"})",
         "invalid IPC message: field `headers` must be an object"},
        {R"({"cmd":"a",)" + ids + R"("payload":{},"options":{"customProtocolIpcBlocked":1},"__KEEL_KEY__":"k"})",
         "invalid IPC message: field `customProtocolIpcBlocked` must be a boolean"},
        {R"({"cmd":"a",)" + ids + R"("payload":{}})", "invalid IPC message: missing field `__KEEL_KEY__`"},
        {R"({"cmd":"a",)" + ids + R"("payload":{},"__KEEL_KEY__":null})",
         "invalid IPC message: field `__KEEL_KEY__` must be a string"},
    };
    for (const auto& c : cases) {
        auto call = parse_ipc_message(c.text, page);
        ASSERT_FALSE(call.ok()) << c.text;
        EXPECT_EQ(call.message(), c.error) << c.text;
    }
}

TEST(IpcMessage, ConsoleErrorCarriesTheTextAsAJsonString) {
    EXPECT_EQ(console_error_script("expected value at line 1 column 1"),
              R"(console.error("expected value at line 1 column 1"))");
    // Quotes, line breaks and non-ASCII text cannot end the string early.
    EXPECT_EQ(console_error_script("a\"b\n\xE2\x80\xA8</script>\xFF"),
              R"(console.error("a\"b\n\u2028</script>\ufffd"))");
}

// A JSON value of exactly `size` bytes whose text starts with `first`.
std::string json_of_size(char first, std::size_t size) {
    const std::string open = first == '{' ? R"({"k":")" : R"([")";
    const std::string close = first == '{' ? "\"}" : "\"]";
    // The filler length is size minus the wrapper. For '{' the wrapper is 6 + 2 = 8 bytes, so a
    // size of 10 gives {"k":"xx"}. size must be at least the wrapper length.
    return open + std::string(size - open.size() - close.size(), 'x') + close;
}

TEST(ReplyScript, LargeObjectsAndArraysGoThroughJsonParse) {
    for (const char first : {'{', '['}) {
        // A text of exactly json_parse_threshold bytes stays inline, and one byte more switches to
        // JSON.parse, so the limit is inclusive. 7 is the callback id and 8 the error id.
        const std::string at_limit = json_of_size(first, json_parse_threshold);
        EXPECT_EQ(reply_script(Reply{Reply::Kind::ok, at_limit}, 7, 8),
                  "window.__KEEL_BRIDGE__.runCallback(7, " + at_limit + ")");
        const std::string above = json_of_size(first, json_parse_threshold + 1);
        EXPECT_EQ(reply_script(Reply{Reply::Kind::ok, above}, 7, 8),
                  "window.__KEEL_BRIDGE__.runCallback(7, JSON.parse('" + above + "'))");
    }
    // A long string is not an object or array: it stays script source.
    const std::string long_string = Json(std::string(json_parse_threshold + 10, 'x')).dump();
    EXPECT_EQ(reply_script(Reply{Reply::Kind::ok, long_string}, 7, 8),
              "window.__KEEL_BRIDGE__.runCallback(7, " + long_string + ")");
}

TEST(ReplyScript, TargetsAndValueForms) {
    // Text replies are inlined as JSON strings. Byte replies become an array of numbers, and an
    // empty byte reply gives []. The error reply goes to id 2 rather than 1.
    EXPECT_EQ(reply_script(Reply::ok_text("Hello, Ana!"), 1, 2),
              R"(window.__KEEL_BRIDGE__.runCallback(1, "Hello, Ana!"))");
    EXPECT_EQ(reply_script(Reply::error_text("plugin tray not found"), 1, 2),
              R"(window.__KEEL_BRIDGE__.runCallback(2, "plugin tray not found"))");
    EXPECT_EQ(reply_script(Reply::ok_bytes({0, 7, 255}), 1, 2), "window.__KEEL_BRIDGE__.runCallback(1, [0,7,255])");
    EXPECT_EQ(reply_script(Reply::ok_bytes({}), 1, 2), "window.__KEEL_BRIDGE__.runCallback(1, [])");
}

TEST(ReplyScript, PageTextCannotBreakOutOfTheValue) {
    // Line and paragraph separators are escaped even in the inline form.
    EXPECT_EQ(reply_script(Reply::ok_text("a\xE2\x80\xA8"
                                          "b\xE2\x80\xA9"),
                           1, 2),
              R"(window.__KEEL_BRIDGE__.runCallback(1, "a\u2028b\u2029"))");

    // A page-chosen text inside a large reply goes through a single-quoted
    // string: quotes, backslashes, separators and "</script>" are escaped.
    const std::string hostile = "'); alert(1); ('\\\n\xE2\x80\xA8</script><!--";
    // The filler pushes the serialized array past json_parse_threshold, so the hostile text goes
    // through the single-quoted JSON.parse path.
    Json big = Json::array({hostile, std::string(json_parse_threshold, 'x')});
    const std::string script = reply_script(Reply::ok_json(big), 1, 2);
    const std::string prefix = "window.__KEEL_BRIDGE__.runCallback(1, JSON.parse('";
    ASSERT_TRUE(script.starts_with(prefix));
    ASSERT_TRUE(script.ends_with("'))"));
    // Drops the prefix and the 3-character tail "'))", which leaves only the inside of the
    // literal.
    const std::string literal = script.substr(prefix.size(), script.size() - prefix.size() - 3);
    EXPECT_TRUE(literal.starts_with(R"(["\'); alert(1); (\'\\\\\\n\u2028\x3C/script\x3E\x3C!--",)")) << literal;
    // Nothing unescaped that could end the string literal.
    for (std::size_t i = 0; i < literal.size(); ++i) {
        if (literal[i] == '\\') {
            ++i;
            continue;
        }
        EXPECT_NE(literal[i], '\'') << i;
        EXPECT_NE(literal[i], '\n') << i;
        EXPECT_NE(literal[i], '<') << i;
    }

    // Text that is not JSON is never inserted as source.
    EXPECT_EQ(reply_script(Reply{Reply::Kind::ok, "alert(1)"}, 1, 2),
              "window.__KEEL_BRIDGE__.runCallback(1, JSON.parse('alert(1)'))");
    EXPECT_EQ(reply_script(Reply{Reply::Kind::error, ""}, 1, 2),
              "window.__KEEL_BRIDGE__.runCallback(2, JSON.parse(''))");
}

TEST(JsStringLiteral, EscapesEverythingThatEndsOrBreaksIt) {
    // Non-ASCII text such as é passes through raw. NUL and tab become \x00 and \x09. Double quotes
    // need no escape inside single quotes.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", "''"},
        {"plain é", "'plain é'"},
        {"it's", R"('it\'s')"},
        {"back\\slash", R"('back\\slash')"},
        {"a\nb\rc", R"('a\nb\rc')"},
        {std::string("nul\0tab\t", 8), R"('nul\x00tab\x09')"},
        {"\xE2\x80\xA8\xE2\x80\xA9", R"('\u2028\u2029')"},
        {"</script>", R"('\x3C/script\x3E')"},
        {"\"double\"", R"('"double"')"},
    };
    for (const auto& [text, literal] : cases) EXPECT_EQ(js_string_literal(text), literal);
}

}  // namespace
}  // namespace keel
