#include "gtk_app.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <cstdlib>
#include <exception>

#include <keel/access.h>
#include <keel/asset_store.h>
#include <keel/menu.h>

#include "asset_scheme.h"
#include "base/fatal.h"
#include "bridge.h"
#include "desktop_linux.h"
#include "file_drop.h"
#include "gtk_window_system.h"
#include "js/scripts.h"
#include "main_thread.h"
#include "menu/default_menu.h"
#include "menu_bar.h"
#include "web_view_policies.h"

namespace keel {

Result<std::unique_ptr<App>> Builder::build(AppContext context) && {
    // GTK may only run on the process's first thread.
    if (!gtk::on_process_main_thread()) {
        fatal("the event loop must be created on the main thread");
    }
    if (gtk_init_check(nullptr, nullptr) == FALSE) {
        return make_error("cannot open a display: set DISPLAY to a running X server (or run under Xvfb)");
    }
    // The running application's name as the desktop reports it (what a
    // bundle's display name is elsewhere): the product name, else the
    // package name. The default menu's labels are made with it.
    g_set_application_name(context.config.product_name.value_or(context.package.name).c_str());
    MenuSource source = std::move(menu_source_);
    if (!source && default_menu_) {
        source = [](const AppContext& ctx) {
            const char* name = g_get_application_name();
            std::optional<std::string> localized;
            if (name != nullptr) localized = name;
            return make_default_menu(ctx.package, ctx.config, localized);
        };
    }
    auto app = std::make_unique<gtk::GtkApp>(std::move(key_), std::move(handler_), std::move(groups_),
                                             std::move(context), std::move(source));
    KEEL_TRY(app->build());
    return std::unique_ptr<App>(std::move(app));
}

namespace gtk {

GtkApp::GtkApp(std::string key, CommandHandler handler, std::vector<std::unique_ptr<CommandGroup>> groups,
               AppContext context, MenuSource menu_source)
    : key_(std::move(key)), context_(std::move(context)), menu_source_(std::move(menu_source)) {
    desktop_ = std::make_unique<LinuxDesktop>();
    bridge_ = std::make_unique<Bridge>(*this, key_, std::move(handler), std::move(groups));
}

GtkApp::~GtkApp() {
    windows_.clear();
    if (loop_ != nullptr) g_main_loop_unref(loop_);
}

Result<void> GtkApp::build() {
    loop_ = g_main_loop_new(nullptr, FALSE);

    // The menu exists before any window.
    menu_bars_ = std::make_unique<MenuBarFactory>(*this);
    if (menu_source_) {
        auto menu = menu_source_(context_);
        if (!menu.ok()) return make_error("failed to build the application menu: " + menu.message());
        KEEL_TRY(menu_bars_->install(std::move(menu).value()));
    }
    window_system_ = std::make_unique<GtkWindowSystem>(*this, *menu_bars_);

    // The shell's own groups, each set up at once, then the shared values
    // and the channel group; the last pass sets up what the builder brought
    // (the opener), after all of them.
    KEEL_TRY(bridge_->register_shell_groups());
    KEEL_TRY(bridge_->setup_builder_groups());

    web_context_ = std::make_unique<WebContext>(context_.config.identifier, false);
    cancel_downloads(web_context_->get());
    bridge_->attach(*web_context_);
    assets_ = std::make_unique<AssetScheme>(context_);
    assets_->attach(*web_context_);
    return {};
}

Result<void> GtkApp::register_group(std::unique_ptr<CommandGroup> group) {
    return bridge_->register_group(std::move(group));
}

int GtkApp::run() {
    // The loop reports launching finished once it runs; windows come then.
    g_idle_add_full(
        G_PRIORITY_HIGH,
        [](gpointer self) -> gboolean {
            static_cast<GtkApp*>(self)->on_ready();
            return G_SOURCE_REMOVE;
        },
        this, nullptr);
    g_main_loop_run(loop_);
    exit_notification();
    return exit_code_;
}

void GtkApp::on_ready() {
    ready_ = true;
    for (const WindowEntry& entry : context_.config.windows) {
        if (!entry.create) continue;
        auto created = create_window(entry);
        if (!created.ok()) fatal("Failed to setup app: " + created.message());
    }
    if (context_.assets) context_.assets->setup();
}

std::vector<std::string> GtkApp::scripts_for(const WindowEntry& entry) const {
    // Bridge scripts, then the groups' page scripts, then the page API.
    std::vector<std::string> scripts =
        bridge_->page_scripts(entry.label, entry.label, context_.config.security.freeze_prototype);
    if (entry.zoom_hotkeys_enabled) scripts.emplace_back(js::zoom_script());
    if (context_.config.with_global_api) {
        for (std::string_view script : context_.page_api_scripts) scripts.emplace_back(script);
    }
    return scripts;
}

Result<void> GtkApp::create_window(const WindowEntry& entry) {
    if (find_window(entry.label) != nullptr)
        return make_error("a window labelled `" + entry.label + "` already exists");
    WebViewSetup setup{scripts_for(entry)};
    WindowCallbacks callbacks{
        [this](const std::string& label) { return on_close_requested(label); },
        [this](const std::string& label) { on_window_destroyed(label); },
    };
    auto window = NativeWindow::create(entry, *web_context_, setup, context_.default_window_icon,
                                       menu_bars_->make_menu_bar(), std::move(callbacks));
    if (!window.ok()) return window.error();
    bridge_->attach(window.value()->web_view(), entry.label);
    if (entry.drag_drop_enabled) {
        take_file_drops(window.value()->web_view(), [this, label = entry.label](const char* event, Json payload) {
            bridge_->emit_to_web_view(label, event, payload);
        });
    }
    assets_->add_web_view(entry.label, start_address(entry));
    windows_.push_back(std::move(window).value());
    return {};
}

bool GtkApp::on_close_requested(const std::string& label) {
    // A page that listens for the close request decides itself; the event
    // goes to the window's listeners either way.
    const bool prevent = bridge_->window_listens_for_close(label);
    bridge_->emit_close_requested(label);
    return prevent;
}

void GtkApp::on_window_destroyed(const std::string& label) {
    auto it = std::find_if(windows_.begin(), windows_.end(), [&](const auto& w) { return w->label() == label; });
    if (it == windows_.end()) return;
    // Destroying happens inside the window's own signal: let go of it later.
    NativeWindow* gone = it->release();
    windows_.erase(it);
    g_idle_add(
        [](gpointer data) -> gboolean {
            delete static_cast<NativeWindow*>(data);
            return G_SOURCE_REMOVE;
        },
        gone);
    bridge_->forget_web_view(label);
    assets_->remove_web_view(label);
    resources_.release_webview(label);
    resources_.release_window(label);
    if (windows_.empty()) request_exit(0);
}

void GtkApp::request_exit(int code) {
    // Nothing in the application prevents an exit request.
    exit_code_ = code;
    if (loop_ != nullptr) g_main_loop_quit(loop_);
}

// What pages registered goes first from the application-wide table, then
// from each window's, then from each web view's.
void GtkApp::exit_notification() {
    resources_.release_all();
}

void GtkApp::quit() {
    exit_notification();
    std::exit(0);
}

NativeWindow* GtkApp::find_window(const std::string& label) const {
    for (const auto& window : windows_) {
        if (window->label() == label) return window.get();
    }
    return nullptr;
}

WebKitWebView* GtkApp::find_web_view(const std::string& label) const {
    NativeWindow* window = find_window(label);
    return window ? window->web_view() : nullptr;
}

WebKitWebView* GtkApp::web_view_for(GtkWindow* window) const {
    for (const auto& native : windows_) {
        if (native->window() == window) return native->web_view();
    }
    return nullptr;
}

void GtkApp::minimize_all() {
    for (const auto& window : windows_) gtk_window_iconify(window->window());
}

void GtkApp::present_all() {
    for (const auto& window : windows_) gtk_window_present(window->window());
}

void GtkApp::evaluate_script(const std::string& webview_label, std::string script) {
    auto evaluate = [this, webview_label, script = std::move(script)] {
        if (WebKitWebView* view = find_web_view(webview_label)) {
            webkit_web_view_evaluate_javascript(view, script.data(), static_cast<gssize>(script.size()), nullptr,
                                                nullptr, nullptr, nullptr, nullptr);
        }
    };
    run_on_main_thread(std::move(evaluate));
}

void GtkApp::spawn(std::function<void()> task) {
    tasks_.spawn(std::move(task));
}

void GtkApp::run_on_main(std::function<void()> task) {
    run_on_main_thread(std::move(task));
}

Desktop& GtkApp::desktop() {
    return *desktop_;
}

WindowSystem* GtkApp::window_system() {
    return window_system_.get();
}

}  // namespace gtk
}  // namespace keel
