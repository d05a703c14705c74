#include "desktop_linux.h"

#include <gio/gio.h>

#include <filesystem>

#include "opener/launch_commands.h"
#include "opener/process.h"

namespace keel::gtk {

namespace {

// Asks the file manager to show the items selected. Fails when there is no
// session bus or no file manager owns the name.
Result<void> show_items(const std::vector<std::string>& paths) {
    g_autoptr(GError) error = nullptr;
    g_autoptr(GDBusConnection) bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
    if (bus == nullptr) return make_error(error->message);

    GVariantBuilder uris;
    g_variant_builder_init(&uris, G_VARIANT_TYPE_STRING_ARRAY);
    for (const auto& path : paths) {
        g_autofree gchar* uri = g_filename_to_uri(path.c_str(), nullptr, &error);
        if (uri == nullptr) {
            g_variant_builder_clear(&uris);
            return make_error(error->message);
        }
        g_variant_builder_add(&uris, "s", uri);
    }
    g_autoptr(GVariant) reply = g_dbus_connection_call_sync(
        bus, "org.freedesktop.FileManager1", "/org/freedesktop/FileManager1", "org.freedesktop.FileManager1",
        "ShowItems", g_variant_new("(ass)", &uris, ""), nullptr, G_DBUS_CALL_FLAGS_NONE, -1, nullptr, &error);
    if (reply == nullptr) return make_error(error->message);
    return {};
}

}  // namespace

Result<void> LinuxDesktop::open_detached(const std::string& target) {
    return spawn_detached(default_handler_command(target));
}

Result<void> LinuxDesktop::open_with(const std::string& target, const std::string& application) {
    return run_and_wait(named_application_command(target, application));
}

Result<void> LinuxDesktop::reveal(const std::vector<std::string>& paths) {
    if (paths.empty()) return {};
    if (show_items(paths)) return {};
    // Without a file manager on the bus the items cannot be selected; the
    // folder holding the first one is the closest we can show.
    return open_detached(std::filesystem::path(paths.front()).parent_path().string());
}

}  // namespace keel::gtk
