/* A window that offers files for dragging, as a file manager would: the
 * end-to-end tests press the mouse on it and drag onto the app.
 *   e2e-drag-source FILE...
 *   e2e-drag-source --text TEXT
 * Opens a 200x200 window titled "drag-source" at (SOURCE_X, SOURCE_Y) that
 * offers the files as text/uri-list (file:// URIs, in the order given), or
 * the text as plain text only, as a text editor would.
 * Prints "begin" when a drag starts and "end accepted" or "end refused"
 * when it ends, one line each, so a test can tell when the drag is over. */

#include <gtk/gtk.h>
#include <stdio.h>
#include <string.h>

enum { SOURCE_X = 40, SOURCE_Y = 440, SOURCE_SIZE = 200 };

static gchar** uris;
static const gchar* text;

static void on_drag_data_get(GtkWidget* widget, GdkDragContext* context, GtkSelectionData* data, guint info, guint time,
                             gpointer user_data) {
    (void)widget, (void)context, (void)info, (void)time, (void)user_data;
    if (text)
        gtk_selection_data_set_text(data, text, -1);
    else
        gtk_selection_data_set_uris(data, uris);
}

static void on_drag_begin(GtkWidget* widget, GdkDragContext* context, gpointer user_data) {
    (void)widget, (void)context, (void)user_data;
    puts("begin");
}

/* "drag-end" comes for every drag; "drag-failed" before it when the
 * destination refused the drop or there was none. */
static gboolean refused;

static gboolean on_drag_failed(GtkWidget* widget, GdkDragContext* context, GtkDragResult result, gpointer user_data) {
    (void)widget, (void)context, (void)result, (void)user_data;
    refused = TRUE;
    return TRUE; /* no animation of the icon flying back */
}

static void on_drag_end(GtkWidget* widget, GdkDragContext* context, gpointer user_data) {
    (void)widget, (void)context, (void)user_data;
    puts(refused ? "end refused" : "end accepted");
    refused = FALSE;
}

int main(int argc, char** argv) {
    setvbuf(stdout, NULL, _IOLBF, 0);
    gtk_init(&argc, &argv);
    if (argc < 2) {
        fputs("usage: e2e-drag-source FILE... | --text TEXT\n", stderr);
        return 2;
    }
    if (argc == 3 && strcmp(argv[1], "--text") == 0) {
        text = argv[2];
    } else {
        uris = g_new0(gchar*, (gsize)argc);
        for (int i = 1; i < argc; ++i) {
            GFile* file = g_file_new_for_commandline_arg(argv[i]);
            uris[i - 1] = g_file_get_uri(file);
            g_object_unref(file);
        }
    }

    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(window), "drag-source");
    gtk_window_set_default_size(GTK_WINDOW(window), SOURCE_SIZE, SOURCE_SIZE);
    gtk_window_set_resizable(GTK_WINDOW(window), FALSE);
    gtk_window_move(GTK_WINDOW(window), SOURCE_X, SOURCE_Y);
    g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), NULL);

    /* An event box: the drag source needs a widget that gets button events. */
    GtkWidget* area = gtk_event_box_new();
    gtk_container_add(GTK_CONTAINER(area), gtk_label_new("drag me"));
    gtk_container_add(GTK_CONTAINER(window), area);
    gtk_drag_source_set(area, GDK_BUTTON1_MASK, NULL, 0, GDK_ACTION_COPY);
    if (text)
        gtk_drag_source_add_text_targets(area);
    else
        gtk_drag_source_add_uri_targets(area);
    g_signal_connect(area, "drag-data-get", G_CALLBACK(on_drag_data_get), NULL);
    g_signal_connect(area, "drag-begin", G_CALLBACK(on_drag_begin), NULL);
    g_signal_connect(area, "drag-failed", G_CALLBACK(on_drag_failed), NULL);
    g_signal_connect(area, "drag-end", G_CALLBACK(on_drag_end), NULL);

    gtk_widget_show_all(window);
    gtk_main();
    g_strfreev(uris);
    return 0;
}
