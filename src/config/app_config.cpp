/*
 * Assembles MarlTide's compiled-in configuration. It defines one main window that opens the
 * external dashboard address with a fixed user agent, centered at 1280×800 with a 900×600 minimum.
 * It also sets the development-server address, the frontend folder and the packaging icons. If
 * either address fails to parse, that parse error is returned and no record is built.
 */
#include "config/app_config.h"

#include <string>

namespace marltide {

namespace {

keel::Result<keel::WindowEntry> main_window() {
    auto dashboard = keel::parse_web_address(dashboard_url);
    if (!dashboard) return dashboard.error();
    keel::WindowEntry entry;
    entry.label = "main";
    // The window opens the dashboard as an external address, not as an app path on the content
    // scheme.
    entry.url = keel::PageAddress::external(std::move(dashboard).value());
    entry.user_agent = std::string(user_agent);
    entry.center = true;
    entry.width = 1280;
    entry.height = 800;
    entry.min_width = 900;
    entry.min_height = 600;
    entry.title = std::string(product_name);
    return entry;
}

keel::PackagingConfig packaging() {
    keel::PackagingConfig packaging;
    // The icon paths are relative and listed in this order.
    packaging.icons = {"icons/32x32.png", "icons/128x128.png", "icons/128x128@2x.png", "icons/icon.icns",
                       "icons/icon.ico"};
    return packaging;
}

}  // namespace

keel::Result<keel::Config> make_app_config() {
    keel::Config config;
    config.product_name = std::string(product_name);
    config.version = std::string(app_version);
    config.identifier = std::string(app_identifier);

    auto window = main_window();
    if (!window) return window.error();
    config.windows.push_back(std::move(window).value());

    // Security settings stay at their defaults: no policy of our own, no
    // prototype freezing, the direct pattern.
    config.with_global_api = true;

    auto dev = keel::parse_web_address(dev_url);
    if (!dev) return dev.error();
    config.build.dev_url = std::move(dev).value();
    // The frontend folder is given relative to the crate, as "../dist".
    config.build.frontend_dist = keel::FrontendDir{"../dist"};

    config.packaging = packaging();
    return config;
}

}  // namespace marltide
