/*
 * Checks the Z85 codec and the bridge key built on it. Encoding turns each group of four bytes
 * into five alphabet characters, and decoding refuses text that does not fit that form. A fresh
 * key is twenty characters that decode to sixteen bytes, and only an exact copy of it matches.
 */
#include "bridge/bridge_key.h"

#include <gtest/gtest.h>

#include "bridge/z85.h"

namespace keel {
namespace {

TEST(Z85, PublishedTestVector) {
    const std::vector<std::uint8_t> bytes = {0x86, 0x4F, 0xD2, 0x6F, 0xB5, 0x59, 0xF7, 0x5B};
    auto text = z85_encode(bytes);
    ASSERT_TRUE(text.ok());
    EXPECT_EQ(*text, "HelloWorld");
    auto back = z85_decode("HelloWorld");
    ASSERT_TRUE(back.ok());
    EXPECT_EQ(*back, bytes);
}

TEST(Z85, EdgesOfTheRange) {
    const std::vector<std::uint8_t> zeros(4, 0x00);
    const std::vector<std::uint8_t> ones(4, 0xFF);
    // Four zero bytes encode to the alphabet's first character five times, and four 0xFF bytes to
    // the largest valid group.
    EXPECT_EQ(*z85_encode(zeros), "00000");
    EXPECT_EQ(*z85_encode(ones), "%nSc0");
    EXPECT_EQ(*z85_decode("%nSc0"), ones);
    EXPECT_EQ(*z85_encode({}), "");
}

TEST(Z85, RefusesMalformedInput) {
    // Encoding fails on three bytes because they are not a whole group of four. Decoding fails on
    // a length that is not a multiple of five, on characters outside the alphabet, and on a group
    // above 32 bits, such as %nSc1, which is one more than %nSc0.
    EXPECT_FALSE(z85_encode(std::vector<std::uint8_t>(3)).ok());
    for (const char* text : {"Hell", "Hello World", "Hell\"", "Hell~", "%nSc1", "#####"}) {
        EXPECT_FALSE(z85_decode(text).ok()) << text;
    }
}

TEST(BridgeKey, TwentyAlphabetCharactersThatDecodeToSixteenBytes) {
    auto first = make_bridge_key();
    auto second = make_bridge_key();
    ASSERT_TRUE(first.ok()) << first.message();
    ASSERT_TRUE(second.ok()) << second.message();
    EXPECT_EQ(first->size(), bridge_key_length);
    EXPECT_EQ(first->find_first_not_of(z85_alphabet), std::string::npos) << *first;
    EXPECT_EQ(z85_decode(*first)->size(), bridge_key_bytes);
    EXPECT_NE(*first, *second);
}

TEST(BridgeKey, MatchesOnlyTheExactKey) {
    const std::string key = "abcdefghij0123456789";
    EXPECT_TRUE(bridge_keys_match(key, key));
    // The near misses are an empty key, keys one character short or long, a changed case, a
    // changed last character, and a NUL in the last place at the full length of 20.
    const std::vector<std::string> others = {"",
                                             "abcdefghij012345678",
                                             "abcdefghij01234567890",
                                             "Abcdefghij0123456789",
                                             "abcdefghij012345678X",
                                             std::string("abcdefghij012345678\0", 20)};
    for (const auto& other : others) {
        EXPECT_FALSE(bridge_keys_match(other, key)) << other;
    }
}

}  // namespace
}  // namespace keel
