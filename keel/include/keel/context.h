#pragma once

// The compiled-in bundle from which the shell starts the application. It is
// built once, moved whole into the shell and read-only from then on.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include <keel/call.h>
#include <keel/config.h>
#include <keel/image.h>

namespace keel {

class AccessAuthority;
class AssetStore;

struct Version {
    std::uint64_t major = 0;
    std::uint64_t minor = 0;
    std::uint64_t patch = 0;
    std::string pre;    // pre-release label, empty when none
    std::string build;  // build label, empty when none

    [[nodiscard]] std::string to_string() const;
    // Parses "MAJOR.MINOR.PATCH[-PRE][+BUILD]" strictly.
    static Result<Version> parse(std::string_view text);
};

struct PackageInfo {
    std::string name;
    Version version;
    std::string authors;
    std::string description;
    std::string package_name;
};

enum class Pattern { brownfield };

struct AppContext {
    AppContext();
    AppContext(AppContext&&) noexcept;
    AppContext& operator=(AppContext&&) noexcept;
    ~AppContext();

    Config config;
    std::unique_ptr<AssetStore> assets;
    std::optional<Image> default_window_icon;
    std::optional<Bytes> app_icon;
    PackageInfo package;
    Pattern pattern = Pattern::brownfield;
    std::unique_ptr<AccessAuthority> authority;
    // Page API scripts, in the order every web view runs them.
    std::span<const std::string_view> page_api_scripts;
};

}  // namespace keel
