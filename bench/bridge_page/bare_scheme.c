/* The floor for the bridge page benchmark: a bare WebKitGTK window with the
 * least machinery a page-to-native bridge needs.
 *
 *   bare_scheme [--serve-dir DIR] [--page-script FILE] URL
 *
 * - scheme `ipc` (secure, CORS-enabled): every request is answered with
 *   200, `Access-Control-Allow-Origin: *`, `Content-Type: application/json`
 *   and the body "hello" (a JSON string);
 * - script message handler `ipc`: every message is answered by evaluating
 *   window.__bare_reply("hello") in the page;
 * - --serve-dir DIR serves the files under DIR, uncompressed, on scheme
 *   `keel` (secure, CORS-enabled); `/` means index.html;
 * - --page-script FILE injects the file's text into every page at document
 *   start. */

#include <gtk/gtk.h>
#include <string.h>
#include <webkit2/webkit2.h>

/* sizeof counts the terminating NUL, hence the minus one where the body is made. */
static const char IPC_BODY[] = "\"hello\"";

/* Sends a 200 with the body's exact length. The content type is set on the response and repeated
   in the header set, and the CORS header is added only when asked for. The function drops its own
   references to the response and the stream once the request is finished. */
static void respond(WebKitURISchemeRequest* request, GBytes* body, const char* content_type, gboolean cors) {
    GInputStream* stream = g_memory_input_stream_new_from_bytes(body);
    WebKitURISchemeResponse* response =
        webkit_uri_scheme_response_new(stream, (gint64)g_bytes_get_size(body));
    webkit_uri_scheme_response_set_status(response, 200, "OK");
    webkit_uri_scheme_response_set_content_type(response, content_type);
    SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
    soup_message_headers_append(headers, "Content-Type", content_type);
    if (cors) soup_message_headers_append(headers, "Access-Control-Allow-Origin", "*");
    webkit_uri_scheme_response_set_http_headers(response, headers); /* takes ownership */
    webkit_uri_scheme_request_finish_with_response(request, response);
    g_object_unref(response);
    g_object_unref(stream);
}

static void on_ipc_request(WebKitURISchemeRequest* request, gpointer user_data) {
    (void)user_data;
    /* Static bytes wrap the constant without copying; the request's path and body are never read. */
    GBytes* body = g_bytes_new_static(IPC_BODY, sizeof IPC_BODY - 1);
    respond(request, body, "application/json", TRUE);
    g_bytes_unref(body);
}

/* Chosen by suffix alone: "/app.js" gives text/javascript, and any unlisted suffix gives
   application/octet-stream. */
static const char* content_type_for(const char* path) {
    if (g_str_has_suffix(path, ".html")) return "text/html";
    if (g_str_has_suffix(path, ".js")) return "text/javascript";
    if (g_str_has_suffix(path, ".css")) return "text/css";
    if (g_str_has_suffix(path, ".svg")) return "image/svg+xml";
    if (g_str_has_suffix(path, ".png")) return "image/png";
    if (g_str_has_suffix(path, ".json")) return "application/json";
    return "application/octet-stream";
}

static void on_keel_request(WebKitURISchemeRequest* request, gpointer user_data) {
    /* This is the --serve-dir string passed at registration, which points into argv. */
    const char* dir = user_data;
    const char* path = webkit_uri_scheme_request_get_path(request);
    if (path == NULL || path[0] == '\0' || strcmp(path, "/") == 0) path = "/index.html";
    /* Any path containing ".." is refused with a permission error before it is joined onto DIR. A
       name such as "a..b.js" is refused as well. */
    if (strstr(path, "..") != NULL) {
        GError* error = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_PERMISSION_DENIED, "bad path");
        webkit_uri_scheme_request_finish_error(request, error);
        g_error_free(error);
        return;
    }
    char* file = g_build_filename(dir, path, NULL);
    char* contents = NULL;
    gsize length = 0;
    GError* error = NULL;
    /* A missing or unreadable file hands GLib's error straight to WebKit as the load failure. */
    if (!g_file_get_contents(file, &contents, &length, &error)) {
        webkit_uri_scheme_request_finish_error(request, error);
        g_error_free(error);
    } else {
        /* g_bytes_new_take takes over contents, so the buffer is freed with the last reference to
           body and not by g_free here. */
        GBytes* body = g_bytes_new_take(contents, length);
        /* File responses carry no CORS header, unlike ipc answers. */
        respond(request, body, content_type_for(path), FALSE);
        g_bytes_unref(body);
    }
    g_free(file);
}

static void on_script_message(WebKitUserContentManager* manager, WebKitJavascriptResult* message, gpointer view) {
    (void)manager;
    (void)message;
    /* The message is ignored and the reply is always the same call. With no callback, a failed
       evaluation, for example when the page defines no window.__bare_reply, goes unseen. */
    webkit_web_view_evaluate_javascript(WEBKIT_WEB_VIEW(view), "window.__bare_reply(\"hello\")", -1, NULL, NULL,
                                        NULL, NULL, NULL);
}

/* Each scheme is registered and then marked secure and CORS-enabled, the two properties the usage
   note lists. */
static void register_scheme(WebKitWebContext* context, const char* scheme, WebKitURISchemeRequestCallback callback,
                            gpointer data) {
    webkit_web_context_register_uri_scheme(context, scheme, callback, data, NULL);
    WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
    webkit_security_manager_register_uri_scheme_as_secure(security, scheme);
    webkit_security_manager_register_uri_scheme_as_cors_enabled(security, scheme);
}

int main(int argc, char** argv) {
    gtk_init(&argc, &argv);
    const char* serve_dir = NULL;
    const char* page_script = NULL;
    const char* url = NULL;
    /* An option with a value consumes the next argument, and the first non-option is the URL. A
       second URL, an unknown option, or an option with no value after it clears url and stops
       parsing, which leads to the usage message and status 2. */
    for (int i = 1; i < argc; ++i) {
        if (strcmp(argv[i], "--serve-dir") == 0 && i + 1 < argc) {
            serve_dir = argv[++i];
        } else if (strcmp(argv[i], "--page-script") == 0 && i + 1 < argc) {
            page_script = argv[++i];
        } else if (url == NULL && argv[i][0] != '-') {
            url = argv[i];
        } else {
            url = NULL;
            break;
        }
    }
    if (url == NULL) {
        g_printerr("usage: %s [--serve-dir DIR] [--page-script FILE] URL\n", argv[0]);
        return 2;
    }

    /* Schemes go on the default context before the view below is created on it. */
    WebKitWebContext* context = webkit_web_context_get_default();
    register_scheme(context, "ipc", on_ipc_request, NULL);
    /* The keel scheme exists only with --serve-dir; without it, only ipc is registered. */
    if (serve_dir != NULL) register_scheme(context, "keel", on_keel_request, (gpointer)serve_dir);

    WebKitUserContentManager* content = webkit_user_content_manager_new();
    if (page_script != NULL) {
        char* source = NULL;
        GError* error = NULL;
        /* An unreadable script file ends the program with status 2 before any window is shown. */
        if (!g_file_get_contents(page_script, &source, NULL, &error)) {
            g_printerr("%s: %s\n", page_script, error->message);
            g_error_free(error);
            return 2;
        }
        /* Injected into all frames at document start, so it runs before the page's own scripts. */
        WebKitUserScript* script =
            webkit_user_script_new(source, WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
                                   WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, NULL, NULL);
        webkit_user_content_manager_add_script(content, script);
        webkit_user_script_unref(script);
        g_free(source);
    }

    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(window), "bare scheme");
    gtk_window_set_default_size(GTK_WINDOW(window), 1280, 800);
    gtk_window_set_position(GTK_WINDOW(window), GTK_WIN_POS_CENTER);
    /* Closing the window ends gtk_main, and main then returns 0. */
    g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), NULL);

    GtkWidget* view = webkit_web_view_new_with_user_content_manager(content);
    /* The "ipc" detail matches the handler name registered on the next line. The view is passed as
       user data so the callback can evaluate script in it. */
    g_signal_connect(content, "script-message-received::ipc", G_CALLBACK(on_script_message), view);
    webkit_user_content_manager_register_script_message_handler(content, "ipc");
    gtk_container_add(GTK_CONTAINER(window), view);
    webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), url);

    gtk_widget_show_all(window);
    gtk_main();
    return 0;
}
