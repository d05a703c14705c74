/*
 * Tests the custom-scheme path for calls. read_scheme_request answers non-POST methods, and a
 * missing webview, with an HttpResponse at once. Otherwise it runs parse_call_request, which
 * reports only the first fault found. Content type is checked before Keel-Key, Keel-Callback
 * before Keel-Error, and every header before the body. Any parse fault becomes a 500 text/plain
 * response whose body is the same text. reply_response turns a finished Reply into a 200 whose
 * Keel-Reply header says ok or error. Every response is checked for the same two CORS headers.
 */
#include "bridge/request.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace keel {
namespace {

using HeaderChange = std::pair<std::string, std::optional<std::string>>;  // nullopt removes the header

// Copies the bytes one for one, so bodies holding NUL or 0xFF compare exactly.
std::string as_text(const Bytes& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

// Builds a POST that parses cleanly by default. Each change first removes every header with the
// same name, then adds the new value unless the change is nullopt. This way one case can replace,
// drop or add a single header.
HttpRequest post(const std::vector<HeaderChange>& changes, std::string body = "{}",
                 std::string url = "ipc://localhost/greet") {
    std::vector<HeaderChange> headers = {{"Content-Type", "application/json"},
                                         {"Keel-Key", "key"},
                                         {"Origin", "keel://localhost"},
                                         {"Keel-Callback", "1"},
                                         {"Keel-Error", "2"}};
    for (const auto& change : changes) {
        // Names match exactly here, so a change must spell the header the way the defaults do.
        std::erase_if(headers, [&](const HeaderChange& h) { return h.first == change.first; });
        if (change.second) headers.push_back(change);
    }
    HttpRequest request{"POST", std::move(url), {}, Bytes(body.begin(), body.end())};
    // Every entry left in the list holds a value, because nullopt changes are never pushed.
    for (const auto& [name, value] : headers) request.headers.add(name, *value);
    return request;
}

// Every response, success or fault, must carry both headers with these values.
void expect_cors(const HttpResponse& response) {
    EXPECT_EQ(response.header("Access-Control-Allow-Origin"), "*");
    EXPECT_EQ(response.header("Access-Control-Expose-Headers"), "Keel-Reply");
}

// name labels the failing case through SCOPED_TRACE. changes and body are applied to the default
// request.
struct RejectCase {
    const char* name;
    std::vector<HeaderChange> changes;
    std::string body;
    std::string error;
};

TEST(SchemeRequest, RejectsWithTheFirstFaultInOrder) {
    // Two kinds of content-type fault are told apart. A well-formed media type other than JSON or
    // octet-stream is "not implemented", quoted exactly as written. A malformed one is "unknown
    // content type". Header values with a control, DEL or non-ASCII byte fail as "must be a
    // string". Ids must be decimal digits with at most one leading +, fit in 32 bits, and have no
    // spaces or hex. A whitespace-only body is read as JSON, unlike an empty one.
    const std::vector<RejectCase> cases = {
        {"text content type", {{"Content-Type", "text/plain"}}, "hi", "content type text/plain is not implemented"},
        {"type named as written",
         {{"Content-Type", "Text/Plain; charset=UTF-8"}},
         "hi",
         "content type Text/Plain; charset=UTF-8 is not implemented"},
        {"not a media type", {{"Content-Type", "json"}}, "{}", "unknown content type"},
        {"empty subtype", {{"Content-Type", "application/"}}, "{}", "unknown content type"},
        {"parameter without value", {{"Content-Type", "application/json; charset"}}, "{}", "unknown content type"},
        {"unterminated quoted parameter", {{"Content-Type", "application/json; a=\"x"}}, "{}", "unknown content type"},
        {"content type checked before key",
         {{"Content-Type", "bad"}, {"Keel-Key", std::nullopt}},
         "{}",
         "unknown content type"},
        {"no key", {{"Keel-Key", std::nullopt}}, "{}", "missing Keel-Key header"},
        {"key not text", {{"Keel-Key", "k\xC3\xA9y"}}, "{}", "Keel-Key header value must be a string"},
        {"no origin", {{"Origin", std::nullopt}}, "{}", "missing Origin header"},
        {"origin not text", {{"Origin", "https://h\x01"}}, "{}", "Origin header value must be a string"},
        {"origin not a URL", {{"Origin", "not a url"}}, "{}", "Origin header is not a valid URL"},
        {"no callback", {{"Keel-Callback", std::nullopt}}, "{}", "missing Keel-Callback header"},
        {"callback not text", {{"Keel-Callback", "1\x7F"}}, "{}", "Keel-Callback header value must be a string"},
        {"callback above u32",
         {{"Keel-Callback", "4294967296"}},
         "{}",
         "Keel-Callback header value must be a numeric string"},
        {"callback far above u32",
         {{"Keel-Callback", "99999999999999999999999"}},
         "{}",
         "Keel-Callback header value must be a numeric string"},
        {"negative callback", {{"Keel-Callback", "-1"}}, "{}", "Keel-Callback header value must be a numeric string"},
        {"sign only", {{"Keel-Callback", "+"}}, "{}", "Keel-Callback header value must be a numeric string"},
        {"two signs", {{"Keel-Callback", "++1"}}, "{}", "Keel-Callback header value must be a numeric string"},
        {"empty callback", {{"Keel-Callback", ""}}, "{}", "Keel-Callback header value must be a numeric string"},
        {"padded callback", {{"Keel-Callback", " 1"}}, "{}", "Keel-Callback header value must be a numeric string"},
        {"hex callback", {{"Keel-Callback", "0x1"}}, "{}", "Keel-Callback header value must be a numeric string"},
        {"callback checked before error",
         {{"Keel-Callback", "x"}, {"Keel-Error", std::nullopt}},
         "{}",
         "Keel-Callback header value must be a numeric string"},
        {"no error id", {{"Keel-Error", std::nullopt}}, "{}", "missing Keel-Error header"},
        {"error id not text", {{"Keel-Error", "\xFF"}}, "{}", "Keel-Error header value must be a string"},
        {"negative error id", {{"Keel-Error", "-1"}}, "{}", "Keel-Error header value must be a numeric string"},
        {"headers checked before body", {{"Keel-Error", std::nullopt}}, "{", "missing Keel-Error header"},
        {"truncated JSON", {}, "{", "unexpected end of input at line 1 column 1"},
        {"bad value on second line", {}, "[1,\n  x]", "expected value at line 2 column 3"},
        {"whitespace is not an empty body", {}, "  ", "unexpected end of input at line 1 column 2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto parsed = parse_call_request(post(c.changes, c.body));
        ASSERT_FALSE(parsed.ok());
        EXPECT_EQ(parsed.message(), c.error);

        // The same fault answered on the wire: 500, text/plain, the text as body.
        auto outcome = read_scheme_request(post(c.changes, c.body), true);
        ASSERT_TRUE(std::holds_alternative<HttpResponse>(outcome));
        const auto& response = std::get<HttpResponse>(outcome);
        EXPECT_EQ(response.status, 500);
        EXPECT_EQ(response.header("Content-Type"), "text/plain");
        EXPECT_EQ(as_text(response.body), c.error);
        expect_cors(response);
    }
}

TEST(SchemeRequest, AcceptsIdsAtTheEdgesAndOptionalPlusSign) {
    // The edges of the id range are accepted: 4294967295 is the largest id, and 0 is allowed. A
    // leading + and leading zeros are allowed, so "007" reads as 7.
    auto call = parse_call_request(post({{"Keel-Callback", "4294967295"}, {"Keel-Error", "+5"}}));
    ASSERT_TRUE(call.ok()) << call.message();
    EXPECT_EQ(call->callback_id, 4294967295u);
    EXPECT_EQ(call->error_id, 5u);
    auto zero = parse_call_request(post({{"Keel-Callback", "0"}, {"Keel-Error", "007"}}));
    ASSERT_TRUE(zero.ok()) << zero.message();
    EXPECT_EQ(zero->callback_id, 0u);
    EXPECT_EQ(zero->error_id, 7u);
}

TEST(SchemeRequest, FillsTheRecordFromPathHeadersAndBody) {
    // The command comes from the URL path, and page_url from the Origin header, not from the URL.
    auto call = parse_call_request(post({{"X-Extra", "yes"}}, R"({"name":"Ana"})", "ipc://localhost/greet"));
    ASSERT_TRUE(call.ok()) << call.message();
    EXPECT_EQ(call->command, "greet");
    EXPECT_EQ(call->key, "key");
    EXPECT_EQ(call->page_url, "keel://localhost");
    EXPECT_EQ(std::get<Json>(call->payload), Json({{"name", "Ana"}}));
    // Every request header travels with the record, the bridge headers included.
    EXPECT_EQ(call->headers.get("x-extra"), "yes");
    // The bridge headers stay in the record after being read, so code handling the command still
    // sees them.
    EXPECT_EQ(call->headers.get("Keel-Key"), "key");
    EXPECT_EQ(call->headers.get("Keel-Callback"), "1");
}

TEST(SchemeRequest, CommandIsThePercentDecodedPathWithInvalidBytesReplaced) {
    // The command is everything after the host's slash, percent-decoded, with the query dropped.
    // An undecodable byte is replaced rather than refused. A %2F decodes into a slash inside the
    // command. A bare "/" gives an empty command.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"ipc://localhost/plugin%3Aevent%7Clisten", "plugin:event|listen"},
        {"ipc://localhost/plugin:window|title", "plugin:window|title"},
        {"ipc://localhost/caf%C3%A9", "caf\xC3\xA9"},
        {"ipc://localhost/bad%FFbyte",
         "bad\xEF\xBF\xBD"
         "byte"},
        {"ipc://localhost/", ""},
        {"ipc://localhost/a%2Fb?query", "a/b"},
    };
    for (const auto& [url, command] : cases) {
        auto call = parse_call_request(post({}, "{}", url));
        ASSERT_TRUE(call.ok()) << url;
        EXPECT_EQ(call->command, command) << url;
    }
}

TEST(SchemeRequest, BodyByContentType) {
    // An empty JSON body is an empty object, as is a body with no content type.
    auto empty = parse_call_request(post({}, ""));
    ASSERT_TRUE(empty.ok());
    EXPECT_EQ(std::get<Json>(empty->payload), Json::object());
    auto untyped = parse_call_request(post({{"Content-Type", std::nullopt}}, "[1]"));
    ASSERT_TRUE(untyped.ok());
    EXPECT_EQ(std::get<Json>(untyped->payload), Json::array({1}));
    // A content type that is not text counts as absent.
    auto not_text = parse_call_request(post({{"Content-Type", "text/plain\x01"}}, "true"));
    ASSERT_TRUE(not_text.ok()) << not_text.message();
    EXPECT_EQ(std::get<Json>(not_text->payload), Json(true));
    auto with_params = parse_call_request(post({{"Content-Type", "Application/JSON ; charset=\"utf-8\""}}, "1"));
    ASSERT_TRUE(with_params.ok()) << with_params.message();

    // Raw bytes pass through untouched, NUL and 0xFF included.
    const std::string raw("\x00\xFF{not json", 11);
    auto bytes = parse_call_request(post({{"Content-Type", "application/octet-stream"}}, raw));
    ASSERT_TRUE(bytes.ok());
    EXPECT_EQ(std::get<Bytes>(bytes->payload), Bytes(raw.begin(), raw.end()));
    auto no_bytes = parse_call_request(post({{"Content-Type", "application/octet-stream"}}, ""));
    ASSERT_TRUE(no_bytes.ok());
    EXPECT_TRUE(std::get<Bytes>(no_bytes->payload).empty());
}

TEST(SchemeRequest, MethodsOtherThanPostAreAnsweredAtOnce) {
    // The preflight gets 200 with an empty body and allows every header.
    HttpRequest options{"OPTIONS", "ipc://localhost/greet", {}, {}};
    auto preflight = std::get<HttpResponse>(read_scheme_request(options, true));
    EXPECT_EQ(preflight.status, 200);
    EXPECT_TRUE(preflight.body.empty());
    EXPECT_EQ(preflight.header("Access-Control-Allow-Headers"), "*");
    expect_cors(preflight);

    // Method names match case-sensitively, so "post" and the empty method get 405 like any other
    // method that is not allowed.
    for (const char* method : {"GET", "PUT", "post", "DELETE", ""}) {
        HttpRequest request{method, "ipc://localhost/greet", {}, {}};
        auto response = std::get<HttpResponse>(read_scheme_request(request, true));
        EXPECT_EQ(response.status, 405) << method;
        EXPECT_EQ(response.header("Content-Type"), "text/plain");
        EXPECT_EQ(as_text(response.body), "only POST and OPTIONS are allowed");
        expect_cors(response);
    }
}

TEST(SchemeRequest, MissingWebviewIsCheckedBeforeParsing) {
    // With no webview, the 500 comes back before parsing, even though the missing Origin would
    // otherwise be the fault reported.
    auto outcome = read_scheme_request(post({{"Origin", std::nullopt}}), false);
    const auto& response = std::get<HttpResponse>(outcome);
    EXPECT_EQ(response.status, 500);
    EXPECT_EQ(as_text(response.body), "failed to acquire webview reference");
    expect_cors(response);

    auto good = read_scheme_request(post({}), true);
    EXPECT_TRUE(std::holds_alternative<CallRecord>(good));
}

TEST(SchemeReply, BecomesA200WithReplyKindAndContentType) {
    struct Case {
        Reply reply;
        const char* kind;
        const char* type;
        std::string body;
    };
    // Error replies are still 200 and differ only in Keel-Reply. Text and JSON replies are
    // serialized as JSON. Byte replies go out raw as octet-stream.
    const std::vector<Case> cases = {
        {Reply::ok_text("Hello, Ana!"), "ok", "application/json", "\"Hello, Ana!\""},
        {Reply::ok_json(Json{{"a", 1}}), "ok", "application/json", R"({"a":1})"},
        {Reply::error_text("plugin tray not found"), "error", "application/json", "\"plugin tray not found\""},
        {Reply::ok_bytes({0, 1, 255}), "ok", "application/octet-stream", std::string("\x00\x01\xFF", 3)},
    };
    for (const auto& c : cases) {
        const HttpResponse response = reply_response(c.reply);
        EXPECT_EQ(response.status, 200);
        EXPECT_EQ(response.header("Keel-Reply"), c.kind);
        EXPECT_EQ(response.header("Content-Type"), c.type);
        EXPECT_EQ(as_text(response.body), c.body);
        expect_cors(response);
    }
}

}  // namespace
}  // namespace keel
