/*
 * Decides how each web view answers the page. Every navigation proceeds in place, new windows are
 * never created, and responses the view cannot display are dropped. Only camera or microphone
 * access is put to the user, through a modal dialog. install_web_view_policies connects the three
 * view-level handlers and ignores the window entry it is given. cancel_downloads connects the
 * context-level handler, which cancels each download the context reports.
 */
#include "web_view_policies.h"

#include <gtk/gtk.h>

#include <string>

namespace keel::gtk {

namespace {

// Returning TRUE tells WebKit that the decision was made here.
gboolean on_decide_policy(WebKitWebView* /*web_view*/, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                          gpointer /*data*/) {
    switch (type) {
        case WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION:
            // Navigation happens in place, to any origin.
            webkit_policy_decision_use(decision);
            return TRUE;
        case WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION:
            // No new windows; links the page does not handle open nothing.
            webkit_policy_decision_ignore(decision);
            return TRUE;
        case WEBKIT_POLICY_DECISION_TYPE_RESPONSE: {
            // Ignoring an unsupported response stops it from turning into a download.
            auto* response = WEBKIT_RESPONSE_POLICY_DECISION(decision);
            // What the view cannot show is not saved either: no download starts.
            if (webkit_response_policy_decision_is_mime_type_supported(response) == FALSE) {
                webkit_policy_decision_ignore(decision);
            } else {
                webkit_policy_decision_use(decision);
            }
            return TRUE;
        }
    }
    // Any other decision type returns FALSE, which leaves it to WebKit's default handling.
    return FALSE;
}

// Scripted window.open and similar requests get no web view.
GtkWidget* on_create(WebKitWebView* /*web_view*/, WebKitNavigationAction* /*action*/, gpointer /*data*/) {
    // Returning null creates no view, so the request does nothing.
    return nullptr;
}

// Camera and microphone requests are put to the user; everything else that
// asks for a permission is refused.
gboolean on_permission_request(WebKitWebView* web_view, WebKitPermissionRequest* request, gpointer /*data*/) {
    // Any other kind of permission request, such as geolocation or notifications, is denied at
    // once.
    if (!WEBKIT_IS_USER_MEDIA_PERMISSION_REQUEST(request)) {
        webkit_permission_request_deny(request);
        return TRUE;
    }
    auto* media = WEBKIT_USER_MEDIA_PERMISSION_REQUEST(request);
    const bool camera = webkit_user_media_permission_is_for_video_device(media) != FALSE;
    const bool microphone = webkit_user_media_permission_is_for_audio_device(media) != FALSE;
    // A request that claims neither device is worded as "your microphone".
    const char* what = camera && microphone ? "your camera and microphone" : camera ? "your camera" : "your microphone";
    const char* uri = webkit_web_view_get_uri(web_view);
    g_autoptr(GUri) parsed = uri ? g_uri_parse(uri, G_URI_FLAGS_NONE, nullptr) : nullptr;
    const char* host = parsed && g_uri_get_host(parsed) ? g_uri_get_host(parsed) : "This page";

    // The dialog gets a parent only when the view's toplevel is a real window; otherwise it is
    // shown unparented.
    GtkWidget* toplevel = gtk_widget_get_toplevel(GTK_WIDGET(web_view));
    GtkWidget* dialog =
        gtk_message_dialog_new(GTK_IS_WINDOW(toplevel) ? GTK_WINDOW(toplevel) : nullptr,
                               static_cast<GtkDialogFlags>(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT),
                               GTK_MESSAGE_QUESTION, GTK_BUTTONS_NONE, "Allow %s to use %s?", host, what);
    gtk_dialog_add_buttons(GTK_DIALOG(dialog), "_Deny", GTK_RESPONSE_REJECT, "_Allow", GTK_RESPONSE_ACCEPT, nullptr);
    // The handler returns before the user answers, so this extra reference keeps the request alive
    // until the response callback releases it.
    g_object_ref(request);
    g_signal_connect(dialog, "response", G_CALLBACK(+[](GtkDialog* self, gint response, gpointer data) {
                         auto* pending = WEBKIT_PERMISSION_REQUEST(data);
                         // Every response other than Allow denies the request, including closing
                         // the dialog.
                         if (response == GTK_RESPONSE_ACCEPT) {
                             webkit_permission_request_allow(pending);
                         } else {
                             webkit_permission_request_deny(pending);
                         }
                         g_object_unref(pending);
                         gtk_widget_destroy(GTK_WIDGET(self));
                     }),
                     request);
    gtk_widget_show(dialog);
    // TRUE claims the request, so WebKit applies no default answer of its own.
    return TRUE;
}

void on_download_started(WebKitWebContext* /*context*/, WebKitDownload* download, gpointer /*data*/) {
    webkit_download_cancel(download);
}

}  // namespace

void install_web_view_policies(WebKitWebView* web_view, const WindowEntry& /*entry*/) {
    g_signal_connect(web_view, "decide-policy", G_CALLBACK(on_decide_policy), nullptr);
    g_signal_connect(web_view, "create", G_CALLBACK(on_create), nullptr);
    g_signal_connect(web_view, "permission-request", G_CALLBACK(on_permission_request), nullptr);
}

void cancel_downloads(WebKitWebContext* context) {
    // The handler is connected on the context rather than on each view, so it sees downloads from
    // every view.
    g_signal_connect(context, "download-started", G_CALLBACK(on_download_started), nullptr);
}

}  // namespace keel::gtk
