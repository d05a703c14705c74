/*
 * Checks, field by field, the fixed application record from make_app_config and the package
 * description from make_package_info. The config() helper builds the record for each test and
 * reports the builder's message if it could not be made. The window test ends by resetting every
 * field it set to the default and comparing the result with a fresh WindowEntry. That way any
 * unexpected extra setting also fails.
 */
#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "config/app_config.h"
#include "config/package_info.h"

namespace marltide {
namespace {

keel::Config config() {
    auto made = make_app_config();
    EXPECT_TRUE(made.ok()) << made.message();
    return std::move(made).value();
}

TEST(AppConfig, HasOneWindowShowingTheDashboardAtAFixedSize) {
    const keel::Config record = config();
    // ASSERT stops the test before windows[0] is read from an empty list.
    ASSERT_EQ(record.windows.size(), 1U);
    const keel::WindowEntry& main = record.windows[0];
    EXPECT_EQ(main.label, "main");
    EXPECT_TRUE(main.create);
    EXPECT_EQ(main.url, keel::PageAddress::external("https://app.marltide.com/dashboard"));
    EXPECT_EQ(main.title, "MarlTide");
    EXPECT_TRUE(main.center);
    EXPECT_EQ(main.width, 1280);
    EXPECT_EQ(main.height, 800);
    EXPECT_EQ(main.min_width, 900);
    EXPECT_EQ(main.min_height, 600);
    EXPECT_FALSE(main.max_width.has_value());
    EXPECT_FALSE(main.max_height.has_value());

    // Everything not set above is the window entry's default.
    keel::WindowEntry rest = main;
    // Each reset value must equal the WindowEntry default, for example width 800 and height 600,
    // or the equality below fails.
    rest.url = {};
    rest.user_agent.reset();
    // Copied from a default entry rather than written out, so the check holds whatever the default
    // title is.
    rest.title = keel::WindowEntry{}.title;
    rest.center = false;
    rest.width = 800;
    rest.height = 600;
    rest.min_width.reset();
    rest.min_height.reset();
    EXPECT_TRUE(rest == keel::WindowEntry{});
}

TEST(AppConfig, UserAgentIsTheFixedTextWithTheProductToken) {
    const keel::Config record = config();
    // std::optional::value throws if no user agent is set, which fails the test.
    const std::string& agent = record.windows.at(0).user_agent.value();
    EXPECT_EQ(agent, "Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15_7) AppleWebKit/605.1.15 MarlTideDesktop/1.0");
    EXPECT_EQ(agent.size(), 88U);
    EXPECT_TRUE(agent.ends_with(" MarlTideDesktop/1.0"));
}

TEST(AppConfig, IdentitySecurityAndSwitches) {
    const keel::Config record = config();
    EXPECT_EQ(record.identifier, "com.marltide.app");
    EXPECT_EQ(record.product_name, "MarlTide");
    EXPECT_EQ(record.version, "0.1.0");
    EXPECT_FALSE(record.main_binary_name.has_value());

    EXPECT_FALSE(record.security.csp.has_value());
    EXPECT_FALSE(record.security.dev_csp.has_value());
    EXPECT_FALSE(record.security.freeze_prototype);
    EXPECT_EQ(record.security.dangerous_disable_asset_csp_modification, keel::CspModification(false));
    EXPECT_FALSE(record.security.asset_protocol_enabled);
    EXPECT_TRUE(record.security.asset_protocol_scope.empty());
    EXPECT_TRUE(std::holds_alternative<keel::DirectPattern>(record.security.pattern));
    EXPECT_TRUE(record.security.capabilities.empty());
    EXPECT_TRUE(record.security.headers.empty());

    EXPECT_TRUE(record.with_global_api);
    EXPECT_FALSE(record.macos_private_api);
    EXPECT_FALSE(record.tray_icon.has_value());
    EXPECT_TRUE(record.plugins.empty());
}

TEST(AppConfig, BuildAndPackagingSettings) {
    const keel::Config record = config();
    EXPECT_EQ(record.build.dev_url, "http://localhost:1420/");
    // The front end is the directory alternative, the relative path "../dist".
    EXPECT_EQ(record.build.frontend_dist, keel::FrontendLocation(keel::FrontendDir{"../dist"}));

    const keel::PackagingConfig& packaging = record.packaging;
    const std::vector<std::string> icons{"icons/32x32.png", "icons/128x128.png", "icons/128x128@2x.png",
                                         "icons/icon.icns", "icons/icon.ico"};
    EXPECT_EQ(packaging.icons, icons);
    EXPECT_TRUE(packaging.active);
    EXPECT_TRUE(std::holds_alternative<keel::AllTargets>(packaging.targets));
    EXPECT_FALSE(record.copyright.has_value());
    EXPECT_FALSE(record.publisher.has_value());
    EXPECT_EQ(packaging.macos.minimum_system_version, "10.13");
    EXPECT_EQ(packaging.macos.dmg.window_size, (keel::SizeU32{660, 400}));
    EXPECT_EQ(packaging.ios.minimum_system_version, "14.0");
    EXPECT_EQ(packaging.android.min_sdk_version, 24U);
    EXPECT_EQ(packaging.rpm.release, "1");
}

TEST(PackageInfo, NamesTheProductAndItsVersion) {
    auto package = make_package_info();
    ASSERT_TRUE(package.ok()) << package.message();
    EXPECT_EQ(package->name, "MarlTide");
    // The version is compared through to_string, so it is held as a version value rather than
    // plain text.
    EXPECT_EQ(package->version.to_string(), "0.1.0");
    EXPECT_EQ(package->authors, "you");
    EXPECT_EQ(package->package_name, "marltide-desktop");
    EXPECT_FALSE(package->description.empty());
}

}  // namespace
}  // namespace marltide
