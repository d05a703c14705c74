/*
 * Combines the app configuration, the package information, the generated access tables and a
 * compiled-in window icon into the AppContext. Errors from the configuration or the package
 * information are returned unchanged. Any security pattern other than the direct one is rejected
 * before the context is filled in.
 */
#include "context/build_context.h"

#include <cstddef>
#include <variant>

#include <keel/access.h>
#include <keel/page_api.h>

#include "config/app_config.h"
#include "config/package_info.h"
#include "marltide_access_tables.h"
#include "marltide_context_window_icon_rgba.h"

namespace marltide {

namespace {

// A compile-time check that the icon table holds exactly width × height × 4 bytes, so reading it
// as RGBA pixels covers the whole table and nothing more.
static_assert(sizeof(icons::window_icon_rgba) ==
                  std::size_t{icons::window_icon_width} * std::size_t{icons::window_icon_height} * 4,
              "the window icon must be whole RGBA pixels");

keel::Image default_window_icon() {
    return keel::Image::borrowed(icons::window_icon_rgba, icons::window_icon_width, icons::window_icon_height);
}

}  // namespace

keel::Result<keel::AppContext> build_context(std::unique_ptr<keel::AssetStore> assets) {
    auto config = make_app_config();
    if (!config) return config.error();
    auto package = make_package_info();
    if (!package) return package.error();
    if (!std::holds_alternative<keel::DirectPattern>(config->security.pattern)) {
        return keel::make_error("the isolation pattern is not supported");
    }

    keel::AppContext context;
    context.authority = access::make_authority();
    context.assets = std::move(assets);
    context.default_window_icon = default_window_icon();
    // The application icon is left unset; only the window icon is provided.
    context.app_icon = std::nullopt;
    context.package = std::move(package).value();
    context.pattern = keel::Pattern::brownfield;
    // The page API scripts are added only when with_global_api is set, which make_app_config
    // always does.
    if (config->with_global_api) context.page_api_scripts = keel::global_page_api_scripts();
    // The configuration is moved in last, because the checks above still read through it.
    context.config = std::move(config).value();
    return context;
}

}  // namespace marltide
