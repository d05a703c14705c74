// The generated C++ must rebuild exactly what the generator read, awkward
// scope values (control characters, non-ASCII text, extreme numbers, nested
// and empty containers) included.

#include <gtest/gtest.h>

#include "access_roundtrip_tables.h"
#include "fixture_files.h"

namespace keel::access_gen {
namespace {

TEST(GeneratedSource, RebuildsTheTablesItWasMadeFrom) {
    const auto expanded = expand_roundtrip_fixture();
    const auto authority = roundtrip::make_authority();
    EXPECT_TRUE(authority->catalogue() == expanded.catalogue.manifests);
    EXPECT_TRUE(authority->tables() == expanded.access);

    // Guard against both sides being empty or losing the odd values alike.
    const auto* odd = authority->group_scope("tools");
    ASSERT_NE(odd, nullptr);
    ASSERT_EQ(odd->allow.size(), 16u);
    EXPECT_EQ(odd->allow[4], Json(std::numeric_limits<std::int64_t>::min()));
    EXPECT_EQ(odd->allow[5], Json(std::numeric_limits<std::uint64_t>::max()));
    EXPECT_EQ(odd->allow[7], Json(-2.5e-300));
    EXPECT_EQ(odd->allow[9].get<std::string>(), std::string("quote \" backslash \\ newline \n tab \t nul ") + '\0' +
                                                    " digit after control \x01"
                                                    "7");
    EXPECT_EQ(odd->allow[10], Json("\xC3\xA9 \xC3\xBC \xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x98\x80"));
    EXPECT_EQ(odd->allow[14], (Json{{"", "empty key"}, {"k\"ey", Json::array({"v"})}}));
    EXPECT_TRUE(odd->allow[15].is_number_float());  // a whole number written as 2.0 stays a float
    EXPECT_EQ(authority->catalogue().at("tools").default_set->description,
              "Tools \"default\" set, with \xC3\xBCn\xC3\xAF"
              "code");
}

}  // namespace
}  // namespace keel::access_gen
