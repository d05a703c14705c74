/*
 * Builds the package record from the compiled-in product name and version. An unparsable version
 * fails with "invalid package version: " followed by the parser's message.
 */
#include "config/package_info.h"

#include <string>

#include "config/app_config.h"

namespace marltide {

keel::Result<keel::PackageInfo> make_package_info() {
    auto version = keel::Version::parse(app_version);
    if (!version) return keel::make_error("invalid package version: " + version.message());
    keel::PackageInfo package;
    package.name = std::string(product_name);
    package.version = std::move(version).value();
    package.authors = "you";
    package.description = "A desktop application.";
    package.package_name = "marltide-desktop";
    return package;
}

}  // namespace marltide
