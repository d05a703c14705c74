#include "file_drop.h"

#include <gtk/gtk.h>

#include <vector>

namespace keel::gtk {

namespace {

enum class Pending { none, enter, drop };

struct DropState {
    DragEventSink sink;
    bool inside = false;
    bool leave_scheduled = false;
    Pending pending = Pending::none;
    int x = 0;
    int y = 0;
};

Json position(const DropState& state) {
    return Json{{"x", state.x}, {"y", state.y}};
}

std::vector<std::string> paths_of(GtkSelectionData* data) {
    std::vector<std::string> paths;
    g_auto(GStrv) uris = gtk_selection_data_get_uris(data);
    for (gchar** uri = uris; uri && *uri; ++uri) {
        g_autofree gchar* path = g_filename_from_uri(*uri, nullptr, nullptr);
        if (path) paths.emplace_back(path);
    }
    return paths;
}

void request_uris(GtkWidget* widget, GdkDragContext* context, guint time) {
    gtk_drag_get_data(widget, context, gdk_atom_intern_static_string("text/uri-list"), time);
}

gboolean on_motion(GtkWidget* widget, GdkDragContext* context, gint x, gint y, guint time, gpointer data) {
    auto* state = static_cast<DropState*>(data);
    state->x = x;
    state->y = y;
    state->leave_scheduled = false;
    if (!state->inside) {
        // The paths come with the data; the enter event waits for them.
        state->inside = true;
        state->pending = Pending::enter;
        request_uris(widget, context, time);
    } else if (state->pending == Pending::none) {
        state->sink(drag_over_event, Json{{"position", position(*state)}});
    }
    gdk_drag_status(context, GDK_ACTION_COPY, time);
    return TRUE;  // handled: the page's drag handlers never run
}

// GTK sends "leave" right before "drop", so a leave counts only when no
// drop follows it within the same turn of the loop.
void on_leave(GtkWidget* /*widget*/, GdkDragContext* /*context*/, guint /*time*/, gpointer data) {
    auto* state = static_cast<DropState*>(data);
    state->leave_scheduled = true;
    g_idle_add(
        [](gpointer idle_data) -> gboolean {
            auto* pending_state = static_cast<DropState*>(idle_data);
            if (pending_state->leave_scheduled && pending_state->inside) {
                pending_state->leave_scheduled = false;
                pending_state->inside = false;
                pending_state->pending = Pending::none;
                pending_state->sink(drag_leave_event, Json(nullptr));
            }
            return G_SOURCE_REMOVE;
        },
        data);
}

gboolean on_drop(GtkWidget* widget, GdkDragContext* context, gint x, gint y, guint time, gpointer data) {
    auto* state = static_cast<DropState*>(data);
    state->leave_scheduled = false;
    state->x = x;
    state->y = y;
    state->pending = Pending::drop;
    request_uris(widget, context, time);
    return TRUE;
}

void on_data(GtkWidget* widget, GdkDragContext* context, gint /*x*/, gint /*y*/, GtkSelectionData* selection,
             guint /*info*/, guint time, gpointer data) {
    // The web view must not take this data as a drop of its own.
    g_signal_stop_emission_by_name(widget, "drag-data-received");
    auto* state = static_cast<DropState*>(data);
    const Pending pending = state->pending;
    state->pending = Pending::none;
    const auto paths = paths_of(selection);
    if (pending == Pending::enter) {
        state->sink(drag_enter_event, Json{{"paths", paths}, {"position", position(*state)}});
    } else if (pending == Pending::drop) {
        state->inside = false;
        state->sink(drag_drop_event, Json{{"paths", paths}, {"position", position(*state)}});
        gtk_drag_finish(context, TRUE, FALSE, time);
    }
}

}  // namespace

void take_file_drops(WebKitWebView* web_view, DragEventSink sink) {
    auto* state = new DropState{std::move(sink)};
    g_object_set_data_full(G_OBJECT(web_view), "keel-file-drop", state,
                           [](gpointer data) { delete static_cast<DropState*>(data); });
    g_signal_connect(web_view, "drag-motion", G_CALLBACK(on_motion), state);
    g_signal_connect(web_view, "drag-leave", G_CALLBACK(on_leave), state);
    g_signal_connect(web_view, "drag-drop", G_CALLBACK(on_drop), state);
    g_signal_connect(web_view, "drag-data-received", G_CALLBACK(on_data), state);
}

}  // namespace keel::gtk
