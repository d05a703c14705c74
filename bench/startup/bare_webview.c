/* The floor for the startup benchmark: the least a GTK 3 program must do to
 * show a page in WebKitGTK. One 1280x800 window, one web view, one URL from
 * the command line, nothing else.
 *
 *   bare_webview [--sandbox] URL
 *
 * --sandbox turns on the web-process sandbox, to show what it costs alone. */

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

int main(int argc, char** argv) {
    gtk_init(&argc, &argv);
    const gboolean sandbox = argc == 3 && g_strcmp0(argv[1], "--sandbox") == 0;
    if (argc != 2 && !sandbox) {
        g_printerr("usage: %s [--sandbox] URL\n", argv[0]);
        return 2;
    }
    const char* url = argv[argc - 1];
    if (sandbox) webkit_web_context_set_sandbox_enabled(webkit_web_context_get_default(), TRUE);

    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(window), "bare webview");
    gtk_window_set_default_size(GTK_WINDOW(window), 1280, 800);
    gtk_window_set_position(GTK_WINDOW(window), GTK_WIN_POS_CENTER);
    g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), NULL);

    GtkWidget* view = webkit_web_view_new();
    gtk_container_add(GTK_CONTAINER(window), view);
    webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), url);

    gtk_widget_show_all(window);
    gtk_main();
    return 0;
}
