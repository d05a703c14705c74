#pragma once

// The running application on GTK: event loop, windows, and the Host that
// command groups talk to.

#include <glib.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include <keel/app.h>
#include <keel/host.h>
#include <keel/resources.h>

#include "native_window.h"
#include "task_pool.h"
#include "web_context.h"

namespace keel::gtk {

class AssetScheme;
class Bridge;
class GtkWindowSystem;
class MenuBarFactory;

class GtkApp final : public App, public Host {
public:
    GtkApp(std::string key, CommandHandler handler, std::vector<std::unique_ptr<CommandGroup>> groups,
           AppContext context, MenuSource menu_source);
    ~GtkApp() override;

    // The build steps after the event loop exists: menu, groups, shared
    // values, channel group, the final setup pass.
    Result<void> build();

    // App
    Result<void> register_group(std::unique_ptr<CommandGroup> group) override;
    int run() override;

    // Host
    void evaluate_script(const std::string& webview_label, std::string script) override;
    void spawn(std::function<void()> task) override;
    void run_on_main(std::function<void()> task) override;
    [[nodiscard]] const AppContext& context() const override { return context_; }
    [[nodiscard]] const std::string& bridge_key() const override { return key_; }
    Desktop& desktop() override;
    WindowSystem* window_system() override;
    ResourceTables* resources() override { return &resources_; }

    // Ends the process after the exit notification (the menu's Quit).
    [[noreturn]] void quit();

    [[nodiscard]] NativeWindow* find_window(const std::string& label) const;
    [[nodiscard]] WebKitWebView* find_web_view(const std::string& label) const;
    [[nodiscard]] WebKitWebView* web_view_for(GtkWindow* window) const;
    void minimize_all();
    void present_all();

private:
    void on_ready();
    Result<void> create_window(const WindowEntry& entry);
    bool on_close_requested(const std::string& label);
    void on_window_destroyed(const std::string& label);
    void request_exit(int code);
    void exit_notification();
    std::vector<std::string> scripts_for(const WindowEntry& entry) const;

    std::string key_;
    AppContext context_;
    MenuSource menu_source_;
    std::unique_ptr<WebContext> web_context_;
    std::unique_ptr<Bridge> bridge_;
    std::unique_ptr<AssetScheme> assets_;
    std::unique_ptr<MenuBarFactory> menu_bars_;
    // After the menu bars it renders through; before the groups that use it are set up.
    std::unique_ptr<GtkWindowSystem> window_system_;
    std::unique_ptr<Desktop> desktop_;
    ResourceTables resources_;
    TaskPool tasks_;
    std::vector<std::unique_ptr<NativeWindow>> windows_;
    GMainLoop* loop_ = nullptr;
    int exit_code_ = 0;
    bool ready_ = false;
};

}  // namespace keel::gtk
