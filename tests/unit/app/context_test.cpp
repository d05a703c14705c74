/*
 * Checks the application context that build_context assembles around a caller-supplied asset
 * store. The store object is kept as given rather than copied, the record, package and pattern
 * fields hold fixed values, and the authority is set. NoAssets is a store that answers every
 * lookup with nothing, so the results depend only on what build_context adds. Other tests check
 * that the window icon and the page API scripts point into shared constant data, by comparing data
 * pointers between two separately built contexts or against the script accessors.
 */
#include <gtest/gtest.h>

#include <memory>

#include <keel/access.h>
#include <keel/asset_store.h>

#include "context/build_context.h"
#include "js/scripts.h"

namespace marltide {
namespace {

class NoAssets final : public keel::AssetStore {
public:
    [[nodiscard]] std::optional<std::vector<std::uint8_t>> get(std::string_view /*key*/) const override {
        return std::nullopt;
    }
    [[nodiscard]] std::vector<keel::StoredAsset> entries() const override { return {}; }
    [[nodiscard]] std::vector<keel::CspHash> csp_hashes(std::string_view /*key*/) const override { return {}; }
};

// Builds a context and unwraps it; a failed build is recorded as a test failure, with its message,
// before value() is reached.
keel::AppContext context_with(std::unique_ptr<keel::AssetStore> assets) {
    auto context = build_context(std::move(assets));
    EXPECT_TRUE(context.ok()) << context.message();
    return std::move(context).value();
}

TEST(Context, GathersTheRecordPackageAuthorityAndTheGivenAssetStore) {
    auto assets = std::make_unique<NoAssets>();
    const keel::AssetStore* store = assets.get();
    const keel::AppContext context = context_with(std::move(assets));
    EXPECT_EQ(context.assets.get(), store);
    EXPECT_EQ(context.config.identifier, "com.marltide.app");
    EXPECT_EQ(context.package.name, "MarlTide");
    EXPECT_EQ(context.pattern, keel::Pattern::brownfield);
    EXPECT_FALSE(context.app_icon.has_value());
    EXPECT_NE(context.authority, nullptr);
}

TEST(Context, WindowIconIsThe32PixelEmblemBorrowedFromConstantData) {
    const keel::AppContext first = context_with(std::make_unique<NoAssets>());
    const keel::AppContext second = context_with(std::make_unique<NoAssets>());
    ASSERT_TRUE(first.default_window_icon.has_value());
    const keel::Image& icon = *first.default_window_icon;
    EXPECT_EQ(icon.width(), 32U);
    EXPECT_EQ(icon.height(), 32U);
    // 32 by 32 pixels at 4 bytes each gives 4096 bytes.
    ASSERT_EQ(icon.rgba().size(), 4096U);
    EXPECT_TRUE(icon.is_borrowed());
    // Two separately built contexts yield the same pixel pointer, so the emblem is not copied for
    // each context.
    EXPECT_EQ(icon.rgba().data(), second.default_window_icon->rgba().data());

    // Rows run from the top: the moon sits high on the right, the sea fills
    // the bottom; the rounded corners are transparent.
    const auto pixel = [&](std::size_t x, std::size_t y) { return icon.rgba().subspan((y * 32 + x) * 4, 4); };
    EXPECT_EQ(pixel(0, 0)[3], 0);
    // pixel(22, 9) starts at byte (9 * 32 + 22) * 4 = 1240, and its four bytes are red, green,
    // blue and alpha.
    const auto moon = pixel(22, 9);
    EXPECT_GT(moon[0], 200);
    EXPECT_LT(moon[2], 180);
    const auto sea = pixel(16, 29);
    EXPECT_EQ(sea[3], 255);
    EXPECT_GT(sea[2], sea[0]);
}

TEST(Context, CarriesTheThreePageApiScriptsInOrderWithoutCopies) {
    const keel::AppContext context = context_with(std::make_unique<NoAssets>());
    ASSERT_EQ(context.page_api_scripts.size(), 3U);
    EXPECT_EQ(context.page_api_scripts[0].data(), keel::js::page_api_script().data());
    EXPECT_EQ(context.page_api_scripts[1].data(), keel::js::dialog_api_script().data());
    EXPECT_EQ(context.page_api_scripts[2].data(), keel::js::opener_api_script().data());
    for (const std::string_view script : context.page_api_scripts) EXPECT_FALSE(script.empty());
}

}  // namespace
}  // namespace marltide
