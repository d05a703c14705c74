/*
 * Answers the shell's window, monitor, cursor and menu questions from GTK for windows found
 * through the app's list, turning GDK's logical pixels into physical ones by multiplying with the
 * integer scale factor. Snapshots read live GTK and GDK state on each call and cache nothing. Menu
 * item activations from the bar factory are posted to the idle loop and reach the callback in the
 * shared activation_ slot through a weak pointer. The constructor installs a process-wide hook
 * that keeps a copy of the latest button press, which popup_menu uses as its trigger, and the
 * destructor removes it and frees that copy.
 */
#include "gtk_window_system.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <utility>

#include "gtk_app.h"
#include "menu_bar.h"
#include "native_window.h"

namespace keel::gtk {

namespace {

// Object-data key under which a menu bar carries its GtkAccelGroup; replace_menu_bar reads it to
// move the shortcuts between windows and bars.
constexpr const char* accel_group_key = "keel-accel-group";

// Signed, so positions left of or above the origin stay negative; e.g. logical -100 at scale 2
// gives -200.
std::int32_t physical(int logical, int scale) {
    return static_cast<std::int32_t>(logical * scale);
}

// Zero or negative lengths become 0 rather than wrapping when cast to unsigned; e.g. -5 gives 0,
// and 640 at scale 2 gives 1280.
std::uint32_t physical_length(int logical, int scale) {
    return logical <= 0 ? 0u : static_cast<std::uint32_t>(logical) * static_cast<std::uint32_t>(scale);
}

PhysicalPosition position_of(const GdkRectangle& rect, int scale) {
    return {physical(rect.x, scale), physical(rect.y, scale)};
}

PhysicalSize size_of(const GdkRectangle& rect, int scale) {
    return {physical_length(rect.width, scale), physical_length(rect.height, scale)};
}

// Both the full area and the work area are converted with the monitor's own scale; the name stays
// default when GDK has no model string.
MonitorInfo describe(GdkMonitor* monitor) {
    const int scale = gdk_monitor_get_scale_factor(monitor);
    GdkRectangle area{};
    GdkRectangle work{};
    gdk_monitor_get_geometry(monitor, &area);
    gdk_monitor_get_workarea(monitor, &work);
    MonitorInfo info;
    if (const char* model = gdk_monitor_get_model(monitor)) info.name = model;
    info.position = position_of(area, scale);
    info.size = size_of(area, scale);
    info.work_area_position = position_of(work, scale);
    info.work_area_size = size_of(work, scale);
    info.scale_factor = scale;
    return info;
}

// The window's content: the box that holds the menu bar and the web view.
GtkWidget* content_of(GtkWindow* window) {
    // Without a child the window itself stands in, so offsets and allocations still have a widget
    // to measure.
    GtkWidget* child = gtk_bin_get_child(GTK_BIN(window));
    return child != nullptr ? child : GTK_WIDGET(window);
}

// A widget's top-left corner in the window's coordinates (logical pixels).
std::pair<int, int> offset_in_window(GtkWidget* widget, GtkWindow* window) {
    int x = 0;
    int y = 0;
    gtk_widget_translate_coordinates(widget, GTK_WIDGET(window), 0, 0, &x, &y);
    return {x, y};
}

// Dark when the application-prefer-dark setting is on or the theme name contains "dark" in any
// case; e.g. "Adwaita-Dark" is lowered to "adwaita-dark" and matches.
bool prefers_dark() {
    GtkSettings* settings = gtk_settings_get_default();
    if (settings == nullptr) return false;
    gboolean dark = FALSE;
    gchar* theme_name = nullptr;
    g_object_get(settings, "gtk-application-prefer-dark-theme", &dark, "gtk-theme-name", &theme_name, nullptr);
    std::string name = theme_name != nullptr ? theme_name : "";
    // g_object_get hands back an allocated copy of the theme name, freed once it has been copied
    // into name.
    g_free(theme_name);
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    return dark != FALSE || name.find("dark") != std::string::npos;
}

void fill_state(WindowSnapshot& snapshot, GtkWindow* window, GdkWindow* gdk) {
    // A window without a GdkWindow gets an empty state, so its fullscreen, minimized, maximized
    // and always-on-top flags all read false.
    const GdkWindowState state = gdk != nullptr ? gdk_window_get_state(gdk) : GdkWindowState{};
    snapshot.fullscreen = (state & GDK_WINDOW_STATE_FULLSCREEN) != 0;
    snapshot.minimized = (state & GDK_WINDOW_STATE_ICONIFIED) != 0;
    snapshot.maximized = (state & GDK_WINDOW_STATE_MAXIMIZED) != 0;
    snapshot.always_on_top = (state & GDK_WINDOW_STATE_ABOVE) != 0;
    snapshot.focused = gtk_window_is_active(window) != FALSE;
    snapshot.decorated = gtk_window_get_decorated(window) != FALSE;
    snapshot.resizable = gtk_window_get_resizable(window) != FALSE;
    // GTK has no separate switch: a window maximizes when it resizes.
    snapshot.maximizable = snapshot.resizable;
    snapshot.minimizable = true;
    snapshot.closable = gtk_window_get_deletable(window) != FALSE;
    snapshot.visible = gtk_widget_is_visible(GTK_WIDGET(window)) != FALSE;
    snapshot.enabled = gtk_widget_get_sensitive(GTK_WIDGET(window)) != FALSE;
}

// Puts the bar at the top of the window's content in place of the one there
// (a null bar just removes it), moving the shortcuts along with it.
void replace_menu_bar(GtkWindow* window, GtkWidget* bar) {
    // A content area that is not a box has no slot for a bar: the new bar is destroyed instead of
    // being packed.
    GtkWidget* box = gtk_bin_get_child(GTK_BIN(window));
    if (box == nullptr || !GTK_IS_BOX(box)) {
        if (bar != nullptr) gtk_widget_destroy(bar);
        return;
    }
    // Every menu bar child is removed, not just the first, and its accel group is detached before
    // the bar is destroyed so the old menu's shortcuts stop firing; g_list_free frees only the
    // list links.
    GList* children = gtk_container_get_children(GTK_CONTAINER(box));
    for (GList* link = children; link != nullptr; link = link->next) {
        auto* old = static_cast<GtkWidget*>(link->data);
        if (!GTK_IS_MENU_BAR(old)) continue;
        if (auto* accels = static_cast<GtkAccelGroup*>(g_object_get_data(G_OBJECT(old), accel_group_key))) {
            gtk_window_remove_accel_group(window, accels);
        }
        gtk_widget_destroy(old);
    }
    g_list_free(children);
    if (bar == nullptr) return;
    // pack_start puts the bar after the existing children, so it is then moved to index 0 to sit
    // above the web view.
    gtk_box_pack_start(GTK_BOX(box), bar, FALSE, FALSE, 0);
    gtk_box_reorder_child(GTK_BOX(box), bar, 0);
    if (auto* accels = static_cast<GtkAccelGroup*>(g_object_get_data(G_OBJECT(bar), accel_group_key))) {
        gtk_window_add_accel_group(window, accels);
    }
    // The bar's freshly built widgets are shown here because the window around them is already
    // visible.
    gtk_widget_show_all(bar);
}

// A popup goes once it closes; later, so the chosen item's activation
// (which follows the menu's deactivation) still finds it.
void destroy_when_closed(GtkWidget* popup) {
    // The idle callback is given the menu shell itself, so one source destroys exactly the popup
    // that closed.
    g_signal_connect(popup, "deactivate", G_CALLBACK(+[](GtkMenuShell* shell, gpointer) {
                         g_idle_add(
                             [](gpointer widget) -> gboolean {
                                 gtk_widget_destroy(GTK_WIDGET(widget));
                                 return G_SOURCE_REMOVE;
                             },
                             shell);
                     }),
                     nullptr);
}

// The last button press the app received. A page asks for its popup over
// the bridge, after the press has been handled, so GTK has no current event
// then: the popup takes this press as its trigger, and the release of the
// same click does not close the menu at once.
GdkEvent* last_press = nullptr;
// Emission hook id; it and last_press are file globals, shared by every instance in the process.
gulong press_hook = 0;

// values[0] is the widget and values[1] the event. Only presses are copied, because GTK frees the
// event after emission, and the previous copy is freed so at most one is held.
gboolean remember_press(GSignalInvocationHint* /*hint*/, guint count, const GValue* values, gpointer /*data*/) {
    if (count < 2) return TRUE;
    const auto* event = static_cast<const GdkEvent*>(g_value_get_boxed(&values[1]));
    if (event != nullptr && event->type == GDK_BUTTON_PRESS) {
        if (last_press != nullptr) gdk_event_free(last_press);
        last_press = gdk_event_copy(event);
    }
    return TRUE;  // stay installed
}

}  // namespace

// The activation callback lives in a shared slot; the factory's closure holds only a weak pointer
// to it, so posts still queued after destruction find nothing to call.
GtkWindowSystem::GtkWindowSystem(GtkApp& app, MenuBarFactory& menu_bars)
    : app_(app), menu_bars_(menu_bars), activation_(std::make_shared<MenuActivation>()) {
    // Activations reach the receiver from the main loop, after the menu has
    // closed: the receiver may re-render the very bar the item was in.
    std::weak_ptr<MenuActivation> receiver = activation_;
    // Each activation allocates a Delivery that the idle callback takes over and deletes; the call
    // is skipped when the slot is gone or holds an empty function.
    menu_bars_.set_item_activated([receiver](const std::string& item_id) {
        struct Delivery {
            std::weak_ptr<MenuActivation> receiver;
            std::string item_id;
        };
        g_idle_add(
            [](gpointer data) -> gboolean {
                std::unique_ptr<Delivery> delivery(static_cast<Delivery*>(data));
                if (auto callback = delivery->receiver.lock(); callback && *callback) (*callback)(delivery->item_id);
                return G_SOURCE_REMOVE;
            },
            new Delivery{receiver, item_id});
    });
    // Hook on "button-press-event" for every GtkWidget, detail 0, so presses anywhere in the app
    // are seen.
    press_hook = g_signal_add_emission_hook(g_signal_lookup("button-press-event", GTK_TYPE_WIDGET), 0, remember_press,
                                            nullptr, nullptr);
}

// Undoes the constructor: the hook is removed, the saved press is freed, and the factory's
// activation callback is cleared so later activations post nothing.
GtkWindowSystem::~GtkWindowSystem() {
    g_signal_remove_emission_hook(g_signal_lookup("button-press-event", GTK_TYPE_WIDGET), press_hook);
    if (last_press != nullptr) {
        gdk_event_free(last_press);
        last_press = nullptr;
    }
    menu_bars_.set_item_activated({});
}

// Also fails when the labelled NativeWindow has no GtkWindow.
Result<GtkWindow*> GtkWindowSystem::find(const std::string& label) const {
    NativeWindow* window = app_.find_window(label);
    if (window == nullptr || window->window() == nullptr) return make_error("window not found");
    return window->window();
}

// Toplevels are mapped to web views and back to labels, and a label counts only while the app
// still holds that window; sorting and deduplication give a stable alphabetical list.
std::vector<std::string> GtkWindowSystem::window_labels() const {
    std::vector<std::string> labels;
    GList* toplevels = gtk_window_list_toplevels();
    for (GList* link = toplevels; link != nullptr; link = link->next) {
        // Only the shell's windows have a web view; dialogs and popups do not.
        if (WebKitWebView* view = app_.web_view_for(GTK_WINDOW(link->data))) {
            std::string label = web_view_label(view);
            if (app_.find_window(label) != nullptr) labels.push_back(std::move(label));
        }
    }
    g_list_free(toplevels);
    std::sort(labels.begin(), labels.end());
    labels.erase(std::unique(labels.begin(), labels.end()), labels.end());
    return labels;
}

// Inner size is the content box's allocation, so it includes the menu bar. Inner position is the
// GdkWindow's screen origin plus the content offset, scaled; e.g. origin (100, 50), offset (0, 0)
// and scale 2 give (200, 100). Outer values use the frame extents, which take in decorations.
Result<WindowSnapshot> GtkWindowSystem::window(const std::string& label) const {
    auto found = find(label);
    if (!found) return found.error();
    GtkWindow* window = *found;
    GdkWindow* gdk = gtk_widget_get_window(GTK_WIDGET(window));
    const int scale = gtk_widget_get_scale_factor(GTK_WIDGET(window));

    WindowSnapshot snapshot;
    snapshot.scale_factor = scale;
    const char* title = gtk_window_get_title(window);
    snapshot.title = title != nullptr ? title : "";
    snapshot.theme = prefers_dark() ? Theme::dark : Theme::light;

    GtkWidget* content = content_of(window);
    GtkAllocation allocation{};
    gtk_widget_get_allocation(content, &allocation);
    snapshot.inner_size = {physical_length(allocation.width, scale), physical_length(allocation.height, scale)};
    if (gdk != nullptr) {
        int origin_x = 0;
        int origin_y = 0;
        gdk_window_get_origin(gdk, &origin_x, &origin_y);
        const auto [dx, dy] = offset_in_window(content, window);
        snapshot.inner_position = {physical(origin_x + dx, scale), physical(origin_y + dy, scale)};
        GdkRectangle frame{};
        gdk_window_get_frame_extents(gdk, &frame);
        snapshot.outer_position = position_of(frame, scale);
        snapshot.outer_size = size_of(frame, scale);
    } else {
        // Not on screen yet: the size it will open with.
        int width = 0;
        int height = 0;
        gtk_window_get_size(window, &width, &height);
        snapshot.outer_size = {physical_length(width, scale), physical_length(height, scale)};
    }
    fill_state(snapshot, window, gdk);
    return snapshot;
}

Result<void> GtkWindowSystem::toggle_maximize(const std::string& label) {
    auto window = find(label);
    if (!window) return window.error();
    if (gtk_window_is_maximized(*window) != FALSE) {
        gtk_window_unmaximize(*window);
    } else {
        gtk_window_maximize(*window);
    }
    return {};
}

// Monitors come in GDK's index order; a null monitor is skipped rather than left as an empty
// entry.
std::vector<MonitorInfo> GtkWindowSystem::monitors() const {
    std::vector<MonitorInfo> list;
    GdkDisplay* display = gdk_display_get_default();
    if (display == nullptr) return list;
    const int count = gdk_display_get_n_monitors(display);
    for (int i = 0; i < count; ++i) {
        if (GdkMonitor* monitor = gdk_display_get_monitor(display, i)) list.push_back(describe(monitor));
    }
    return list;
}

std::optional<MonitorInfo> GtkWindowSystem::primary_monitor() const {
    GdkDisplay* display = gdk_display_get_default();
    GdkMonitor* monitor = display != nullptr ? gdk_display_get_primary_monitor(display) : nullptr;
    if (monitor == nullptr) return std::nullopt;
    return describe(monitor);
}

// Only a missing window is an error; an unrealized window, no display or no monitor yield an empty
// optional.
Result<std::optional<MonitorInfo>> GtkWindowSystem::current_monitor(const std::string& label) const {
    auto window = find(label);
    if (!window) return window.error();
    GdkWindow* gdk = gtk_widget_get_window(GTK_WIDGET(*window));
    GdkDisplay* display = gdk_display_get_default();
    if (gdk == nullptr || display == nullptr) return std::optional<MonitorInfo>();
    GdkMonitor* monitor = gdk_display_get_monitor_at_window(display, gdk);
    if (monitor == nullptr) return std::optional<MonitorInfo>();
    return std::optional<MonitorInfo>(describe(monitor));
}

// The pointer is read in logical screen coordinates and scaled by the monitor under it, or by 1
// when none is found; with no pointer device the result is the default position.
PhysicalPosition GtkWindowSystem::cursor_position() const {
    GdkDisplay* display = gdk_display_get_default();
    GdkSeat* seat = display != nullptr ? gdk_display_get_default_seat(display) : nullptr;
    GdkDevice* pointer = seat != nullptr ? gdk_seat_get_pointer(seat) : nullptr;
    if (pointer == nullptr) return {};
    int x = 0;
    int y = 0;
    gdk_device_get_position(pointer, nullptr, &x, &y);
    GdkMonitor* monitor = gdk_display_get_monitor_at_point(display, x, y);
    const int scale = monitor != nullptr ? gdk_monitor_get_scale_factor(monitor) : 1;
    return {physical(x, scale), physical(y, scale)};
}

// Positions are relative to the content box, so a menu bar above the view shifts it down; e.g. a
// bar 30 logical pixels high at scale 2 puts the view at y 60.
std::vector<WebViewSnapshot> GtkWindowSystem::web_views() const {
    std::vector<WebViewSnapshot> views;
    for (const std::string& label : window_labels()) {
        NativeWindow* window = app_.find_window(label);
        WebKitWebView* view = window != nullptr ? window->web_view() : nullptr;
        if (view == nullptr) continue;
        const int scale = gtk_widget_get_scale_factor(GTK_WIDGET(view));
        const auto [view_x, view_y] = offset_in_window(GTK_WIDGET(view), window->window());
        const auto [content_x, content_y] = offset_in_window(content_of(window->window()), window->window());
        GtkAllocation allocation{};
        gtk_widget_get_allocation(GTK_WIDGET(view), &allocation);
        views.push_back({web_view_label(view),
                         label,
                         {physical(view_x - content_x, scale), physical(view_y - content_y, scale)},
                         {physical_length(allocation.width, scale), physical_length(allocation.height, scale)}});
    }
    return views;
}

// Reads the name Builder::build registered with g_set_application_name.
std::optional<std::string> GtkWindowSystem::localized_app_name() const {
    const char* name = g_get_application_name();
    if (name == nullptr) return std::nullopt;
    return std::string(name);
}

// A failed install returns before any window changes. Otherwise every listed window gets a fresh
// bar of the app menu, including windows that set_window_menu gave a menu of their own.
Result<void> GtkWindowSystem::set_app_menu(const Menu& menu) {
    KEEL_TRY(menu_bars_.install(menu));
    for (const std::string& label : window_labels()) {
        if (auto window = find(label)) replace_menu_bar(*window, menu_bars_.make_menu_bar());
    }
    return {};
}

Result<void> GtkWindowSystem::set_window_menu(const std::string& window_label, const Menu& menu) {
    auto window = find(window_label);
    if (!window) return window.error();
    replace_menu_bar(*window, menu_bars_.make_menu_bar(menu));
    return {};
}

// Fails unless the window is mapped. The 1x1 rectangle anchors the popup's top-left corner at the
// given point, or else at the pointer's position within the window.
Result<void> GtkWindowSystem::popup_menu(const std::string& window_label, const Menu& menu,
                                         std::optional<PopupPosition> at) {
    auto found = find(window_label);
    if (!found) return found.error();
    GtkWindow* window = *found;
    GdkWindow* gdk = gtk_widget_get_window(GTK_WIDGET(window));
    if (gdk == nullptr || gtk_widget_get_mapped(GTK_WIDGET(window)) == FALSE) {
        return make_error("the window is not on screen");
    }
    GdkRectangle rect{0, 0, 1, 1};
    if (at) {
        // Logical pixels from the top-left corner of the content area.
        const double scale = at->logical ? 1.0 : gtk_widget_get_scale_factor(GTK_WIDGET(window));
        const auto [content_x, content_y] = offset_in_window(content_of(window), window);
        rect.x = content_x + static_cast<int>(std::lround(at->x / scale));
        rect.y = content_y + static_cast<int>(std::lround(at->y / scale));
    } else {
        GdkDisplay* display = gdk_window_get_display(gdk);
        GdkSeat* seat = gdk_display_get_default_seat(display);
        GdkDevice* pointer = seat != nullptr ? gdk_seat_get_pointer(seat) : nullptr;
        if (pointer != nullptr) gdk_window_get_device_position(gdk, pointer, &rect.x, &rect.y, nullptr);
    }
    GtkWidget* popup = menu_bars_.make_popup_menu(menu, window);
    destroy_when_closed(popup);
    gtk_widget_show_all(popup);
    // The current event is a copy that GTK hands over, so both it and the copy of last_press are
    // freed after popping up, while the global keeps its own event.
    GdkEvent* trigger = gtk_get_current_event();
    if (trigger == nullptr && last_press != nullptr) trigger = gdk_event_copy(last_press);
    gtk_menu_popup_at_rect(GTK_MENU(popup), gdk, &rect, GDK_GRAVITY_NORTH_WEST, GDK_GRAVITY_NORTH_WEST, trigger);
    if (trigger != nullptr) gdk_event_free(trigger);
    return {};
}

// Replaces the callback inside the shared slot, so deliveries already queued call the new one.
void GtkWindowSystem::on_menu_activated(MenuActivation callback) {
    *activation_ = std::move(callback);
}

}  // namespace keel::gtk
