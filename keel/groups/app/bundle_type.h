#pragma once

// How the running application was installed, as app|bundle_type answers it:
//   "appimage" when it runs from an AppImage ($APPIMAGE is set),
//   "deb"      when the executable is under /usr/bin and is listed among the
//              files of the application's Debian package,
//   nothing    otherwise (a build tree, a copy, another packaging).

#include <optional>
#include <string>
#include <string_view>

namespace keel {

struct BundleProbe {
    std::string executable;         // absolute path of the running executable
    bool appimage = false;          // whether $APPIMAGE is set and not empty
    std::string package_file_list;  // dpkg's file list of the package, empty when absent
};

std::optional<std::string> bundle_type(const BundleProbe& probe);

// Looks at the process and at dpkg's record of `package_name`.
BundleProbe probe_bundle(std::string_view package_name);

}  // namespace keel
