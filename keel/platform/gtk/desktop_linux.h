#pragma once

// Opening addresses and files with the Linux desktop, and showing files in
// the file manager.

#include <string>
#include <vector>

#include <keel/host.h>

namespace keel::gtk {

class LinuxDesktop final : public Desktop {
public:
    // xdg-open, detached into its own session; not waited for.
    Result<void> open_detached(const std::string& target) override;
    // gtk-launch with the application's desktop-file id, waited for; a
    // non-zero exit fails with "Launcher {command} failed with {status}".
    Result<void> open_with(const std::string& target, const std::string& application) override;
    // The file manager's org.freedesktop.FileManager1.ShowItems over the
    // session bus; when no file manager answers, the first item's folder
    // is opened instead.
    Result<void> reveal(const std::vector<std::string>& paths) override;
};

}  // namespace keel::gtk
