/*
 * Checks that remove_mnemonics drops each single & and turns each && pair into one literal &,
 * reading left to right. So "&&&" is a pair followed by a lone marker, giving "&", and a trailing
 * lone & vanishes.
 */
#include <gtest/gtest.h>

#include <keel/menu.h>

namespace keel {
namespace {

TEST(RemoveMnemonics, DoubledAmpersandsStayAndSingleOnesGo) {
    const struct {
        const char* stored;
        const char* shown;
    } cases[] = {
        {"&Copy", "Copy"},
        {"Cu&t", "Cut"},
        {"C&lose Window", "Close Window"},
        {"Fish && Chips", "Fish & Chips"},
        {"&&&", "&"},
        {"&&&&", "&&"},
        {"a&&&b", "a&b"},
        {"&", ""},
        {"trailing&", "trailing"},
        {"", ""},
        {"no markers", "no markers"},
    };
    for (const auto& c : cases) EXPECT_EQ(remove_mnemonics(c.stored), c.shown) << c.stored;
}

}  // namespace
}  // namespace keel
