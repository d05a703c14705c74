#include "file_drop.h"

#include <gtk/gtk.h>

#include <utility>
#include <vector>

namespace keel::gtk {

namespace {

// What the data asked of the drag source is for, once it comes.
enum class Pending { none, enter, drop };

struct DropState {
    DragEventSink sink;
    bool inside = false;   // the pointer is over the web view
    bool entered = false;  // the page has heard the enter event of this pass
    Pending pending = Pending::none;
    guint leave_idle = 0;
    int x = 0;
    int y = 0;

    ~DropState() {
        if (leave_idle != 0) g_source_remove(leave_idle);
    }
};

Json position(const DropState& state) {
    return Json{{"x", state.x}, {"y", state.y}};
}

GdkAtom uri_list() {
    return gdk_atom_intern_static_string("text/uri-list");
}

bool offers_uris(GdkDragContext* context) {
    for (GList* target = gdk_drag_context_list_targets(context); target; target = target->next) {
        if (GDK_POINTER_TO_ATOM(target->data) == uri_list()) return true;
    }
    return false;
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

void end_pass(DropState& state) {
    state.inside = false;
    state.entered = false;
    state.pending = Pending::none;
}

// Reports what was pending once the drag's data is here; selection is null
// for a drag that carries no file list (it has no paths to wait for).
void deliver(DropState& state, GdkDragContext* context, GtkSelectionData* selection, guint time) {
    const Pending pending = std::exchange(state.pending, Pending::none);
    if (pending == Pending::none) return;  // data for a pass that has ended
    if (selection != nullptr && gtk_selection_data_get_length(selection) < 0) {
        // The source did not hand its files over (it may have ended the drag
        // already): announce nothing; close what the page has heard of.
        const bool announced = state.entered;
        if (pending == Pending::drop) gtk_drag_finish(context, FALSE, FALSE, time);
        end_pass(state);  // on entering, the next motion asks again
        if (announced) state.sink(drag_leave_event, Json(nullptr));
        return;
    }
    const auto paths = selection != nullptr ? paths_of(selection) : std::vector<std::string>{};
    if (!state.entered) {
        // Also when the drop came before the data asked for on entering:
        // the page hears the drag enter before it hears the drop.
        state.entered = true;
        state.sink(drag_enter_event, Json{{"paths", paths}, {"position", position(state)}});
    }
    if (pending == Pending::drop) {
        end_pass(state);
        state.sink(drag_drop_event, Json{{"paths", paths}, {"position", position(state)}});
        gtk_drag_finish(context, TRUE, FALSE, time);
    }
}

// The paths come with the drag's data, a round trip to the source away; the
// event waits for them.
void fetch_then(DropState& state, Pending next, GtkWidget* widget, GdkDragContext* context, guint time) {
    state.pending = next;
    if (offers_uris(context)) {
        gtk_drag_get_data(widget, context, uri_list(), time);
    } else {
        deliver(state, context, nullptr, time);
    }
}

void cancel_leave(DropState& state) {
    if (state.leave_idle == 0) return;
    g_source_remove(state.leave_idle);
    state.leave_idle = 0;
}

gboolean on_motion(GtkWidget* widget, GdkDragContext* context, gint x, gint y, guint time, gpointer data) {
    auto* state = static_cast<DropState*>(data);
    state->x = x;
    state->y = y;
    cancel_leave(*state);
    if (!state->inside) {
        state->inside = true;
        fetch_then(*state, Pending::enter, widget, context, time);
    } else if (state->entered && state->pending == Pending::none) {
        state->sink(drag_over_event, Json{{"position", position(*state)}});
    }
    gdk_drag_status(context, GDK_ACTION_COPY, time);
    return TRUE;  // handled: the page's drag handlers never run
}

gboolean on_left(gpointer data) {
    auto* state = static_cast<DropState*>(data);
    state->leave_idle = 0;
    const bool announced = state->entered;
    end_pass(*state);
    // A pass that ended before its paths came was never announced: the page
    // hears no leave for it either.
    if (announced) state->sink(drag_leave_event, Json(nullptr));
    return G_SOURCE_REMOVE;
}

// GTK sends "leave" right before "drop", so a leave counts only when no
// drop follows it within the same turn of the loop.
void on_leave(GtkWidget* /*widget*/, GdkDragContext* /*context*/, guint /*time*/, gpointer data) {
    auto* state = static_cast<DropState*>(data);
    if (state->leave_idle == 0) state->leave_idle = g_idle_add(on_left, state);
}

gboolean on_drop(GtkWidget* widget, GdkDragContext* context, gint x, gint y, guint time, gpointer data) {
    auto* state = static_cast<DropState*>(data);
    cancel_leave(*state);
    state->x = x;
    state->y = y;
    fetch_then(*state, Pending::drop, widget, context, time);
    return TRUE;
}

void on_data(GtkWidget* widget, GdkDragContext* context, gint /*x*/, gint /*y*/, GtkSelectionData* selection,
             guint /*info*/, guint time, gpointer data) {
    // The web view must not take this data as a drop of its own.
    g_signal_stop_emission_by_name(widget, "drag-data-received");
    deliver(*static_cast<DropState*>(data), context, selection, time);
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
