/*
 * Tests the opener scope rules directly. parse_opener_scope turns JSON into an OpenerScope.
 * check_open_url and check_open_path say whether a URL or path may be opened, optionally with a
 * named application, and give a refusal message when not. URL cases go through a table helper that
 * checks allowed cases pass and refused cases give the exact message. Path cases use a real
 * temporary directory with a symlink, because path entries are matched against the resolved path.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "opener/scope.h"
#include "temp_dir.h"

namespace keel {
namespace {

// Parses a scope that the test expects to be valid; if it is not, the parse message is printed.
OpenerScope scope_from(const char* json_text) {
    auto scope = parse_opener_scope(Json::parse(json_text));
    EXPECT_TRUE(scope.ok()) << scope.message();
    return std::move(scope).value();
}

// The application's own scope: four URL patterns, no application condition.
const char* const app_scope = R"({"allow": [{"url": "mailto:*"}, {"url": "tel:*"},
                                              {"url": "http://*"}, {"url": "https://*"}]})";

struct UrlCase {
    const char* url;
    std::optional<std::string> app;
    // When set, this is the exact message expected; it ends in " with <app>" when an application
    // is named.
    const char* refusal;  // nullptr when allowed
};

void expect_url_cases(const OpenerScope& scope, std::initializer_list<UrlCase> cases) {
    for (const auto& c : cases) {
        const auto checked = check_open_url(scope, c.url, c.app);
        if (c.refusal == nullptr) {
            EXPECT_TRUE(checked.ok()) << c.url << " with " << c.app.value_or("(none)") << ": " << checked.message();
        } else {
            // ASSERT returns from the helper, so a case that is wrongly allowed stops the loop
            // instead of comparing the message of a success.
            ASSERT_FALSE(checked.ok()) << c.url << " with " << c.app.value_or("(none)");
            EXPECT_EQ(checked.message(), c.refusal);
        }
    }
}

// Matching is exact and case-sensitive: an upper-case scheme, a leading space and an empty URL are
// all refused. Any named application, inAppBrowser included, is refused because no entry allows
// one.
TEST(OpenerScope, ApplicationScopeAllowsFourSchemesWithoutAnApplication) {
    expect_url_cases(
        scope_from(app_scope),
        {
            {"mailto:someone@marltide.com", std::nullopt, nullptr},
            {"tel:+441234567", std::nullopt, nullptr},
            {"http://localhost:1420/", std::nullopt, nullptr},
            {"https://keel.marltide.com/", std::nullopt, nullptr},
            {"file:///etc/passwd", std::nullopt, "Not allowed to open url file:///etc/passwd"},
            {"javascript:alert(1)", std::nullopt, "Not allowed to open url javascript:alert(1)"},
            {"HTTPS://keel.marltide.com/", std::nullopt, "Not allowed to open url HTTPS://keel.marltide.com/"},
            {" https://keel.marltide.com/", std::nullopt, "Not allowed to open url  https://keel.marltide.com/"},
            {"", std::nullopt, "Not allowed to open url "},
            {"https://keel.marltide.com/", "firefox",
             "Not allowed to open url https://keel.marltide.com/ with firefox"},
            {"https://keel.marltide.com/", "inAppBrowser",
             "Not allowed to open url https://keel.marltide.com/ with inAppBrowser"},
        });
}

TEST(OpenerScope, DenyOverridesAllowAndApplicationConditionsHold) {
    const OpenerScope scope = scope_from(R"({
        "allow": [{"url": "https://*", "app": true},
                  {"url": "ftp://*", "app": "filezilla"},
                  {"url": "gopher://*", "app": false},
                  {"url": "news:*", "app": null}],
        "deny": [{"url": "https://evil.example/*"},
                 {"url": "https://*.internal/*", "app": true}]})");
    // "app": true allows with or without an application, and "filezilla" allows only that exact
    // name. The gopher entry with false does not allow opening without an application, while null
    // acts as no condition.
    expect_url_cases(
        scope, {
                   {"https://ok.example/", std::nullopt, nullptr},
                   {"https://ok.example/", "firefox", nullptr},
                   {"https://evil.example/x", std::nullopt, "Not allowed to open url https://evil.example/x"},
                   // the plain deny entry names no application, so it does not hold for one
                   {"https://evil.example/x", "firefox", nullptr},
                   {"https://db.internal/", "firefox", "Not allowed to open url https://db.internal/ with firefox"},
                   {"ftp://files.example/", "filezilla", nullptr},
                   {"ftp://files.example/", "FileZilla", "Not allowed to open url ftp://files.example/ with FileZilla"},
                   {"ftp://files.example/", std::nullopt, "Not allowed to open url ftp://files.example/"},
                   {"gopher://old.example/", std::nullopt, "Not allowed to open url gopher://old.example/"},
                   {"news:comp.lang", std::nullopt, nullptr},
               });
}

TEST(OpenerScope, PathEntriesMatchWhereThePathReallyLeads) {
    const testing::TempDir dir;
    std::filesystem::create_directory(dir.path() / "public");
    std::ofstream(dir / "public/report.txt") << "report";
    std::ofstream(dir / "secret.txt") << "secret";
    std::filesystem::create_symlink(dir / "secret.txt", dir / "public/link.txt");

    Json scope_json = Json::object();
    scope_json["allow"] = Json::array({Json{{"path", dir / "public/*"}}, Json{{"url", "*"}}});
    // A path entry and a catch-all url entry together, to show that each kind is checked only
    // against its own targets.
    const OpenerScope scope = parse_opener_scope(scope_json).value();

    const auto allowed = check_open_path(scope, dir / "public/./report.txt", std::nullopt);
    ASSERT_TRUE(allowed.ok()) << allowed.message();
    // The allowed result is the normalized path, with "./" removed.
    EXPECT_EQ(*allowed, dir / "public/report.txt");

    // A ".." escape, a symlink that points outside public, and a direct outside path are all
    // refused, and each message quotes the path as given.
    for (const std::string& path : {dir / "public/../secret.txt", dir / "public/link.txt", dir / "secret.txt"}) {
        const auto refused = check_open_path(scope, path, std::nullopt);
        ASSERT_FALSE(refused.ok()) << path;
        EXPECT_EQ(refused.message(), "Not allowed to open path " + path);
    }
    // The path entry has no application condition, so naming gedit is refused.
    const auto with_app = check_open_path(scope, dir / "public/report.txt", "gedit");
    EXPECT_EQ(with_app.message(), "Not allowed to open path " + (dir / "public/report.txt") + " with gedit");

    // Entries of one kind say nothing about the other.
    EXPECT_FALSE(check_open_url(scope_from(R"({"allow": [{"path": "*"}]})"), "https://x/", std::nullopt).ok());
    EXPECT_TRUE(check_open_url(scope, "https://x/", std::nullopt).ok());
}

TEST(OpenerScope, InAppBrowserLaunchesWithTheDefaultHandler) {
    // inAppBrowser maps to no application, so it opens with the default handler; other names pass
    // through unchanged.
    EXPECT_EQ(application_to_launch(std::string("inAppBrowser")), std::nullopt);
    EXPECT_EQ(application_to_launch(std::string("firefox")), "firefox");
    EXPECT_EQ(application_to_launch(std::nullopt), std::nullopt);
}

TEST(OpenerScope, RejectsMalformedScopes) {
    const struct {
        const char* json;
        const char* message;
    } cases[] = {
        {R"([])", "invalid opener scope: expected a map"},
        {R"({"allow": {"url": "*"}})", "invalid opener scope: `allow` must be a list"},
        {R"({"deny": ["https://*"]})", "invalid opener scope entry: expected a map"},
        {R"({"allow": [{}]})", "invalid opener scope entry: expected exactly one of `url` and `path`"},
        {R"({"allow": [{"url": "*", "path": "*"}]})",
         "invalid opener scope entry: expected exactly one of `url` and `path`"},
        {R"({"allow": [{"url": "*", "apps": true}]})", "invalid opener scope entry: unknown key `apps`"},
        {R"({"allow": [{"url": 5}]})", "invalid opener scope entry: the pattern must be a string"},
        {R"({"allow": [{"url": "*", "app": 1}]})", "invalid opener scope entry: `app` must be a boolean or a string"},
    };
    for (const auto& c : cases) {
        const auto scope = parse_opener_scope(Json::parse(c.json));
        ASSERT_FALSE(scope.ok()) << c.json;
        EXPECT_EQ(scope.message(), c.message) << c.json;
    }
    // A null allow list is accepted and gives a scope that refuses everything.
    const auto empty = parse_opener_scope(Json::parse(R"({"allow": null})"));
    ASSERT_TRUE(empty.ok());
    EXPECT_FALSE(check_open_url(*empty, "https://x/", std::nullopt).ok());
}

}  // namespace
}  // namespace keel
