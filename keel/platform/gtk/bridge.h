#pragma once

// The command bridge on GTK: the `ipc` scheme and message channel of every
// web view, feeding the portable call handling and dispatch.

#include <webkit2/webkit2.h>

#include <memory>
#include <string>
#include <vector>

#include <keel/app.h>
#include <keel/command_group.h>

#include "access/origin.h"
#include "bridge/call_handler.h"
#include "bridge/group_store.h"
#include "gobject_ptr.h"

namespace keel {
class EventBus;
class ChannelDataQueue;
}  // namespace keel

namespace keel::gtk {

class GtkApp;
class WebContext;

class Bridge {
public:
    Bridge(GtkApp& app, std::string key, CommandHandler handler,
           std::vector<std::unique_ptr<CommandGroup>> builder_groups);
    ~Bridge();

    // The shell's own groups, each set up at once, in their fixed order,
    // then the channel group.
    Result<void> register_shell_groups();
    // Sets up every group not set up yet (those the builder brought).
    Result<void> setup_builder_groups();
    Result<void> register_group(std::unique_ptr<CommandGroup> group);

    // The `ipc` scheme, for every web view of the context.
    void attach(WebContext& context);
    // The message channel of one web view.
    void attach(WebKitWebView* web_view, const std::string& window_label);
    void forget_web_view(const std::string& label);

    // Bridge scripts and the groups' page scripts, in injection order.
    [[nodiscard]] std::vector<std::string> page_scripts(const std::string& window_label,
                                                        const std::string& webview_label, bool freeze_prototype) const;

    [[nodiscard]] bool window_listens_for_close(const std::string& window_label) const;
    void emit_close_requested(const std::string& window_label);
    // Sends a shell event to the listeners of one web view's page.
    void emit_to_web_view(const std::string& webview_label, const std::string& event, const Json& payload);

    [[nodiscard]] GroupStore& groups() { return groups_; }

private:
    void on_scheme_request(WebKitURISchemeRequest* request);
    static void on_script_message_received(WebKitUserContentManager* manager, WebKitJavascriptResult* result,
                                           gpointer data);
    void on_script_message(const std::string& webview_label, WebKitJavascriptResult* result);
    void handle(CallRecord call);
    Json settings_for(const std::string& group) const;

    GtkApp& app_;
    std::string key_;
    CommandHandler app_handler_;
    GroupStore groups_;
    OriginClassifier classifier_;
    std::shared_ptr<EventBus> events_;
    std::shared_ptr<ChannelDataQueue> channel_data_;
    std::unique_ptr<CallHandler> calls_;
};

}  // namespace keel::gtk
