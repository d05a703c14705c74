// Expansion of capabilities through manifests, and the checks on the files.

#include <gtest/gtest.h>

#include "fixture_files.h"

namespace keel::access_gen {
namespace {

TEST(Expand, FollowsSetsAcrossManifestsAndCountsEachPermissionOnce) {
    const auto expanded = expand_roundtrip_fixture();
    // Every grant carries the capability's windows {"main", "aux-*"} and web view {"panel"}; only
    // the scope id differs between rows.
    const CommandEntry entry{true, "", {"main", "aux-*"}, {"panel"}, std::nullopt};
    CommandEntry scoped = entry;
    // scope_id 0 points at key 0 of command_scopes, set below.
    scoped.scope_id = 0;

    // "allow-run-scoped" is reached from the default set and again through
    // "extra": one grant. The core manifest's group drops its "core:".
    ResolvedAccess expected;
    expected.allowed["plugin:probe|ping"] = {entry};
    expected.allowed["plugin:tools|peek"] = {entry};
    expected.allowed["plugin:tools|run"] = {scoped};
    expected.denied["plugin:tools|stop"] = {entry};
    expected.command_scopes[0] = ResolvedScope{{Json{{"path", "/tmp/*"}}}, {Json{{"path", "/tmp/secret"}}}};
    // Taken from the catalogue rather than restated, so the awkward values in that permission need
    // not be copied here; the round-trip test checks them.
    expected.group_scopes["tools"].allow =
        expanded.catalogue.manifests.at("tools").permissions.at("allow-odd-values").scope_allow.value();

    EXPECT_EQ(expanded.access.allowed, expected.allowed);
    EXPECT_EQ(expanded.access.denied, expected.denied);
    EXPECT_EQ(expanded.access.command_scopes, expected.command_scopes);
    EXPECT_EQ(expanded.access.group_scopes, expected.group_scopes);
    // Nothing in this fixture turns app_acl on.
    EXPECT_FALSE(expanded.access.app_acl);
}

// "m0.json" for the first manifest, "c0.json" for the first capability.
std::string file_name(char kind, std::size_t index) {
    std::string name(1, kind);
    name += std::to_string(index);
    name += ".json";
    return name;
}

// Parses in-memory JSON under names such as m0.json and c0.json, and returns the first error from
// parsing, cataloguing or expansion. This lets tests check file-qualified messages without fixture
// files.
Result<ResolvedAccess> expand_texts(const std::vector<std::string>& manifests,
                                    const std::vector<std::string>& capabilities) {
    std::vector<ManifestFile> manifest_files;
    for (std::size_t i = 0; i < manifests.size(); ++i) {
        auto file = parse_manifest(manifests[i], file_name('m', i));
        if (!file) return file.error();
        manifest_files.push_back(std::move(file).value());
    }
    std::vector<CapabilityFile> capability_files;
    for (std::size_t i = 0; i < capabilities.size(); ++i) {
        auto file = parse_capability(capabilities[i], file_name('c', i));
        if (!file) return file.error();
        capability_files.push_back(std::move(file).value());
    }
    auto catalogue = build_catalogue(std::move(manifest_files));
    if (!catalogue) return catalogue.error();
    // All capabilities are expanded together against the one catalogue.
    return expand(*catalogue, capability_files);
}

// Capability "one" grants a and b through set g:both, "two" grants b to web view "side", and
// "three" grants b to "main" again. Row b ends as {main, side}: the repeat from "three" adds no
// second copy, and entries keep first-seen order.
TEST(Expand, CapabilitiesAddTheirOwnEntriesToSharedRows) {
    const auto access = expand_texts(
        {R"({"key": "g", "commands": ["a", "b"], "sets": [{"identifier": "both", "permissions": ["allow-a", "allow-b"]}]})"},
        {R"({"identifier": "one", "windows": ["main"], "permissions": ["g:both"]})",
         R"({"identifier": "two", "webviews": ["side"], "permissions": ["g:allow-b"]})",
         R"({"identifier": "three", "windows": ["main"], "permissions": ["g:allow-b"]})"});
    ASSERT_TRUE(access.ok()) << access.message();
    const CommandEntry main_entry{true, "", {"main"}, {}, std::nullopt};
    const CommandEntry side_entry{true, "", {}, {"side"}, std::nullopt};
    EXPECT_EQ(access->allowed.at("plugin:g|a"), std::vector<CommandEntry>{main_entry});
    EXPECT_EQ(access->allowed.at("plugin:g|b"), (std::vector<CommandEntry>{main_entry, side_entry}));
}

struct ErrorCase {
    const char* manifest;    // nullptr: only the capability is read
    const char* capability;  // nullptr: none
    const char* file;        // named first in the message
    const char* detail;      // also in the message
};

// Each row feeds either one broken manifest, or one broken capability alongside a good manifest.
// It expects a failure whose message starts with the blamed file and contains the detail. For
// example, a default set listing itself reports the path g:default -> g:default.
TEST(Expand, BrokenDataIsRefusedNamingFileAndCulprit) {
    // Defines only command a, so "g:allow-a" is the one reference capability rows can use, while
    // "g:allow-z" and "h:default" name nothing.
    const char* good = R"({"key": "g", "commands": ["a"]})";
    const ErrorCase cases[] = {
        {"[]", nullptr, "m0.json", "a manifest must be an object"},
        {R"({"key": "g", "extra": 1})", nullptr, "m0.json", "unknown key \"extra\""},
        {R"({"key": "g", "key": "h"})", nullptr, "m0.json", "key \"key\" appears twice"},
        {R"({"key": "Core:App"})", nullptr, "m0.json", "needs a \"key\""},
        {R"({"key": "g", "commands": ["set-title"]})", nullptr, "m0.json", "\"set-title\" is not a valid command"},
        {R"({"key": "g", "commands": ["a", "a"]})", nullptr, "m0.json", "\"a\" is listed twice"},
        {R"({"key": "g", "commands": ["a"], "permissions": [{"identifier": "allow-a", "allow": ["b"]}]})", nullptr,
         "m0.json", "permission \"allow-a\" is defined twice"},
        {R"({"key": "g", "permissions": [{"identifier": "allow-x"}]})", nullptr, "m0.json",
         "\"allow-x\" allows, denies and scopes nothing"},
        {R"({"key": "g", "permissions": [{"identifier": "x", "scope": {"allow": {"url": "*"}}}]})", nullptr, "m0.json",
         "must be a list"},
        {R"({"key": "g", "permissions": [{"identifier": "x", "allow": ["a"], "scope": {"only": []}}]})", nullptr,
         "m0.json", "unknown key \"only\""},
        {R"({"key": "g", "default": {"permissions": []}})", nullptr, "m0.json", "lists no permissions"},
        {R"({"key": "g", "default": {"permissions": ["plugin:g|a"]}})", nullptr, "m0.json",
         "\"plugin:g|a\" is not a valid permission reference"},
        {R"({"key": "g", "commands": ["a"], "sets": [{"identifier": "allow-a", "permissions": ["deny-a"]}]})", nullptr,
         "m0.json", "\"allow-a\" names more than one"},
        {R"({"key": "g", "commands": ["a"], "default": {"permissions": ["allow-b"]}})", nullptr, "m0.json",
         "unknown reference \"allow-b\" in set \"default\""},
        {R"({"key": "g", "commands": ["a"], "default": {"permissions": ["other:default"]}})", nullptr, "m0.json",
         "unknown reference \"other:default\""},
        {R"({"key": "g", "commands": ["a"], "default": {"permissions": ["allow-a", "default"]}})", nullptr, "m0.json",
         "reference cycle through \"default\" in set \"default\": g:default -> g:default"},
        {good,
         R"({"identifier": "c", "windows": ["main"], "remote": {"urls": ["https://*"]}, "permissions": ["g:allow-a"]})",
         "c0.json", "remote pages cannot be granted"},
        {good, R"({"identifier": "c", "windows": ["main"], "local": false, "permissions": ["g:allow-a"]})", "c0.json",
         "\"local\" must be true"},
        {good, R"({"identifier": "c", "permissions": ["g:allow-a"]})", "c0.json", "names no window or web view"},
        {good, R"({"identifier": "c", "windows": ["main"], "permissions": ["allow-a"]})", "c0.json",
         "\"allow-a\" is not a valid reference"},
        {good, R"({"identifier": "c", "windows": ["main"], "permissions": []})", "c0.json", "grants no permissions"},
        {good, R"({"identifier": "c", "windows": ["main"], "permissions": ["g:allow-z"]})", "c0.json",
         "unknown reference \"g:allow-z\""},
        {good, R"({"identifier": "c", "windows": ["main"], "permissions": ["h:default"]})", "c0.json",
         "unknown reference \"h:default\""},
    };
    for (const auto& c : cases) {
        std::vector<std::string> manifests;
        if (c.manifest) manifests.emplace_back(c.manifest);
        std::vector<std::string> capabilities;
        if (c.capability) capabilities.emplace_back(c.capability);
        const auto access = expand_texts(manifests, capabilities);
        ASSERT_FALSE(access.ok()) << c.detail;
        // The file must open the message, followed by ": ", not merely appear somewhere in it.
        EXPECT_TRUE(access.message().starts_with(std::string(c.file) + ": ")) << access.message();
        EXPECT_NE(access.message().find(c.detail), std::string::npos) << access.message();
    }
}

TEST(Expand, OneManifestKeyPerFile) {
    // Both manifests claim key "g". The second file, m1.json, is blamed, and the message names
    // m0.json as the first definition.
    const auto access = expand_texts({R"({"key": "g", "commands": ["a"]})", R"({"key": "g", "commands": ["b"]})"}, {});
    ASSERT_FALSE(access.ok());
    EXPECT_EQ(access.message(), "m1.json: manifest \"g\" is already defined in m0.json");
}

}  // namespace
}  // namespace keel::access_gen
