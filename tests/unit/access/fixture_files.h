/*
 * Shared test helper that reads the round-trip fixtures from the build-supplied ACCESS_FIXTURES
 * directory. It runs them through load_manifest, load_capability, build_catalogue and expand, in
 * that order. Failures become non-fatal expectations carrying the reader's message, and an empty
 * Expanded is returned, so callers report both the cause and a mismatch.
 */
#pragma once

// Loads the round-trip fixture through the generator's own reader.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "expand.h"
#include "load.h"

namespace keel::access_gen {

inline std::string fixture(const std::string& name) {
    return std::string(ACCESS_FIXTURES) + "/" + name;
}

struct Expanded {
    Catalogue catalogue;
    ResolvedAccess access;
};

inline Expanded expand_roundtrip_fixture() {
    std::vector<ManifestFile> manifests;
    for (const char* name : {"roundtrip/tools.json", "roundtrip/core.json"}) {
        auto manifest = load_manifest(fixture(name));
        EXPECT_TRUE(manifest.ok()) << manifest.message();
        // A manifest that fails to load is skipped and the catalogue is built from the rest. The
        // failed expectation above has already marked the test.
        if (manifest) manifests.push_back(std::move(manifest).value());
    }
    auto capability = load_capability(fixture("roundtrip/capability.json"));
    EXPECT_TRUE(capability.ok()) << capability.message();
    auto catalogue = build_catalogue(std::move(manifests));
    EXPECT_TRUE(catalogue.ok()) << catalogue.message();
    if (!capability || !catalogue) return {};
    auto access = expand(*catalogue, {*capability});
    EXPECT_TRUE(access.ok()) << access.message();
    if (!access) return {};
    return {std::move(catalogue).value(), std::move(access).value()};
}

}  // namespace keel::access_gen
