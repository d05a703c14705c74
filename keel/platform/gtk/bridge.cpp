/*
 * Connects GTK web views to the portable call handling. A page call arrives either as a request on
 * the ipc scheme or as a string message on the ipc script-message channel. Either way it becomes a
 * CallRecord carrying its web view and window labels and a responder, and it goes to the
 * CallHandler, which classifies the origin, enforces access and dispatches to the group store or
 * the application handler. Replies go back as a scheme response on the main thread or as a script
 * evaluated in the page. The event bus and channel-data queue are shared with the shell groups
 * built in register_shell_groups.
 */
#include "bridge.h"

#include <keel/access.h>

#include "access/enforcement.h"
#include "bridge/dispatch.h"
#include "bridge/message.h"
#include "bridge/request.h"
#include "channel/channel_data_queue.h"
#include "channel/channel_group.h"
#include "event/event_bus.h"
#include "gtk_app.h"
#include "js/scripts.h"
#include "main_thread.h"
#include "native_window.h"
#include "scheme_request.h"
#include "shell/shell_groups.h"
#include "task_pool.h"
#include "web_context.h"

namespace keel::gtk {

namespace {

constexpr const char* ipc_scheme = "ipc";
constexpr const char* content_scheme = "keel";
constexpr const char* os_name = "linux";
constexpr const char* channel_fetch = "plugin:keel_channel|fetch";
constexpr const char* close_requested_event = "keel://close-requested";

// Heap-held per web view so the static signal callback can reach both the bridge and the view's
// label; delete_message_target frees it when the signal handler is destroyed.
struct MessageTarget {
    Bridge* bridge;
    std::string webview_label;
};

void delete_message_target(gpointer data, GClosure* /*closure*/) {
    delete static_cast<MessageTarget*>(data);
}

void finish(WebKitURISchemeRequest* request, HttpResponse response) {
    finish_scheme_request(request, response.status, response.headers, std::move(response.body));
}

}  // namespace

Bridge::Bridge(GtkApp& app, std::string key, CommandHandler handler,
               std::vector<std::unique_ptr<CommandGroup>> builder_groups)
    : app_(app),
      key_(std::move(key)),
      app_handler_(std::move(handler)),
      classifier_(content_scheme, "keel://localhost", {content_scheme, ipc_scheme}),
      events_(std::make_shared<EventBus>(app)),
      channel_data_(std::make_shared<ChannelDataQueue>()) {
    // Builder groups are only adopted here; setup_builder_groups sets them up later, while
    // register_group sets a group up as it is added.
    for (auto& group : builder_groups) groups_.adopt(std::move(group));

    CallHandlerSettings settings;
    settings.key = key_;
    // These lambdas capture this; calls_ is the last member, so it is destroyed first and never
    // calls into a half-destroyed bridge.
    settings.classify = [this](std::string_view url) { return classifier_.classify(url); };
    settings.access = [this](CallRecord& call) -> std::optional<std::string> {
        // Without tables nothing is granted: the check still runs, over empty ones.
        static const AccessAuthority no_tables(PermissionCatalogue{}, ResolvedAccess{});
        // The authority is read on each call, not at construction, so one installed in the context
        // later is used from then on.
        const AccessAuthority* authority = app_.context().authority.get();
        return enforce_access(authority ? *authority : no_tables, call);
    };
    settings.dispatch = [this](CallRecord& call) { dispatch(call, groups_, app_handler_); };
    calls_ = std::make_unique<CallHandler>(std::move(settings));
}

Bridge::~Bridge() = default;

Json Bridge::settings_for(const std::string& group) const {
    const auto& plugins = app_.context().config.plugins;
    const auto it = plugins.find(group);
    // A group with no entry in the plugins config gets JSON null as its settings.
    return it == plugins.end() ? Json(nullptr) : it->second;
}

Result<void> Bridge::register_shell_groups() {
    // KEEL_TRY returns at the first group that fails, so later groups and the channel group are
    // then not registered.
    for (auto& group : make_shell_groups(events_, channel_data_)) KEEL_TRY(register_group(std::move(group)));
    // Shared values (the environment, scopes and the channel-data queue) are
    // held by the bridge itself; the channel group comes last.
    return register_group(std::make_unique<ChannelGroup>(channel_data_));
}

Result<void> Bridge::register_group(std::unique_ptr<CommandGroup> group) {
    // The name is taken before the move, because group is empty afterwards.
    const std::string name = group->name();
    return groups_.add(std::move(group), app_, settings_for(name));
}

Result<void> Bridge::setup_builder_groups() {
    return groups_.setup_all(app_, [this](const std::string& name) { return settings_for(name); });
}

void Bridge::attach(WebContext& context) {
    context.register_scheme(ipc_scheme, [this](WebKitURISchemeRequest* request) { on_scheme_request(request); });
}

void Bridge::attach(WebKitWebView* web_view, const std::string& window_label) {
    (void)window_label;
    WebKitUserContentManager* content = webkit_web_view_get_user_content_manager(web_view);
    // The signal detail below must match this handler name, or no messages arrive.
    webkit_user_content_manager_register_script_message_handler(content, "ipc");
    // The label is fixed now because the signal callback receives only the content manager, not
    // the web view.
    auto* target = new MessageTarget{this, web_view_label(web_view)};
    g_signal_connect_data(content, "script-message-received::ipc", G_CALLBACK(on_script_message_received), target,
                          delete_message_target, G_CONNECT_DEFAULT);
    // A new document has a fresh registry: its listeners are gone.
    g_signal_connect(web_view, "load-changed",
                     G_CALLBACK(+[](WebKitWebView* view, WebKitLoadEvent event, gpointer self) {
                         if (event == WEBKIT_LOAD_COMMITTED) {
                             static_cast<Bridge*>(self)->events_->forget_webview(web_view_label(view));
                         }
                     }),
                     this);
}

void Bridge::on_script_message_received(WebKitUserContentManager* /*manager*/, WebKitJavascriptResult* result,
                                        gpointer data) {
    auto* target = static_cast<MessageTarget*>(data);
    target->bridge->on_script_message(target->webview_label, result);
}

void Bridge::forget_web_view(const std::string& label) {
    events_->forget_webview(label);
}

std::vector<std::string> Bridge::page_scripts(const std::string& window_label, const std::string& webview_label,
                                              bool freeze_prototype) const {
    std::vector<std::string> scripts;
    scripts.emplace_back(js::bootstrap_script());
    scripts.push_back(js::transport_script(key_, os_name, channel_fetch));
    scripts.push_back(js::metadata_script(window_label, webview_label));
    scripts.push_back(js::core_wrapper_script(freeze_prototype));
    for (auto& script : groups_.page_scripts()) scripts.push_back(std::move(script));
    return scripts;
}

// True only if a page in that window has registered a listener for the close-requested event.
bool Bridge::window_listens_for_close(const std::string& window_label) const {
    return events_->window_has_listener(close_requested_event, window_label);
}

void Bridge::emit_close_requested(const std::string& window_label) {
    (void)events_->emit(close_requested_event, Json(nullptr), EventTarget{EventTarget::Kind::any_label, window_label});
}

void Bridge::emit_to_web_view(const std::string& webview_label, const std::string& event, const Json& payload) {
    (void)events_->emit(event, payload, EventTarget{EventTarget::Kind::any_label, webview_label});
}

void Bridge::on_scheme_request(WebKitURISchemeRequest* request) {
    WebKitWebView* web_view = webkit_uri_scheme_request_get_web_view(request);
    // With no web view or an empty label there is no window; the request reader is told whether
    // the caller belongs to an open window.
    const std::string label = web_view ? web_view_label(web_view) : std::string();
    NativeWindow* window = label.empty() ? nullptr : app_.find_window(label);

    SchemeRequestData data = read_scheme_request(request);
    HttpRequest http{std::move(data.method), std::move(data.uri), std::move(data.headers), std::move(data.body)};
    auto outcome = read_scheme_request(std::move(http), window != nullptr);
    if (auto* response = std::get_if<HttpResponse>(&outcome)) {
        finish(request, std::move(*response));
        return;
    }
    CallRecord call = std::move(std::get<CallRecord>(outcome));
    call.webview_label = label;
    call.window_label = window->label();
    // Retained so the request outlives this function until the responder, possibly much later,
    // finishes it.
    auto pending = GObjectPtr<WebKitURISchemeRequest>::retain(request);
    call.responder = Responder([pending](Reply reply) {
        // Groups may answer from worker threads; WebKit is answered on the main one.
        run_on_main_thread(
            [pending, reply = std::move(reply)]() mutable { finish(pending.get(), reply_response(std::move(reply))); });
    });
    handle(std::move(call));
}

void Bridge::on_script_message(const std::string& webview_label, WebKitJavascriptResult* result) {
    JSCValue* value = webkit_javascript_result_get_js_value(result);
    if (jsc_value_is_string(value) == FALSE) return;  // only text is a call
    // Web view labels are looked up as window labels; messages from a view with no matching window
    // are dropped without an answer.
    NativeWindow* window = app_.find_window(webview_label);
    if (window == nullptr) return;
    g_autofree gchar* text = jsc_value_to_string(value);
    const char* uri = webkit_web_view_get_uri(window->web_view());
    // The page's current address goes to the parser; a view with no address passes an empty
    // string.
    auto parsed = parse_ipc_message(text, uri ? uri : "");
    if (!parsed.ok()) {
        // A parse failure has no callback ids to answer through, so it is reported in the page's
        // console instead.
        app_.evaluate_script(webview_label, console_error_script(parsed.message()));
        return;
    }
    CallRecord call = std::move(parsed).value();
    call.webview_label = webview_label;
    call.window_label = window->label();
    // Copied out before call is moved into handle, so the responder can still address the page's
    // success and error callbacks.
    const auto callback_id = call.callback_id;
    const auto error_id = call.error_id;
    call.responder = Responder([this, webview_label, callback_id, error_id](Reply reply) {
        app_.evaluate_script(webview_label, reply_script(reply, callback_id, error_id));
    });
    handle(std::move(call));
}

void Bridge::handle(CallRecord call) {
    calls_->handle(std::move(call));
}

}  // namespace keel::gtk
