/*
 * Builds the WebKit context on either an ephemeral website-data manager or a disk-backed one,
 * enables the web-process sandbox, and registers custom URI schemes. Each scheme handler is a
 * boxed std::function whose lifetime WebKit manages through a destroy notify. Requests come back
 * through one trampoline that calls the stored handler.
 */
#include "web_context.h"

#include <memory>

namespace keel::gtk {

namespace {

// Trampoline: user_data is the boxed handler that register_scheme passed in.
void on_scheme_request(WebKitURISchemeRequest* request, gpointer user_data) {
    (*static_cast<WebContext::SchemeHandler*>(user_data))(request);
}

// Passed to WebKit as the destroy notify, so the boxed handler is deleted together with its
// registration.
void delete_handler(gpointer user_data) {
    delete static_cast<WebContext::SchemeHandler*>(user_data);
}

}  // namespace

WebContext::WebContext(const std::string& identifier, bool incognito) {
    GObjectPtr<WebKitWebsiteDataManager> data;
    if (incognito) {
        data = GObjectPtr<WebKitWebsiteDataManager>::adopt(webkit_website_data_manager_new_ephemeral());
    } else {
        // For example, with the default XDG folders the identifier "com.marltide.app" gives
        // ~/.local/share/com.marltide.app for data and ~/.cache/com.marltide.app for the cache.
        g_autofree gchar* data_dir = g_build_filename(g_get_user_data_dir(), identifier.c_str(), nullptr);
        g_autofree gchar* cache_dir = g_build_filename(g_get_user_cache_dir(), identifier.c_str(), nullptr);
        data = GObjectPtr<WebKitWebsiteDataManager>::adopt(webkit_website_data_manager_new(
            "base-data-directory", data_dir, "base-cache-directory", cache_dir, nullptr));
        // Cookies stay in memory unless the cookie manager is given a file.
        g_autofree gchar* cookies = g_build_filename(data_dir, "cookies.sqlite", nullptr);
        // The cookie file sits inside the data folder as an SQLite database, so cookies persist
        // alongside the other website data.
        webkit_cookie_manager_set_persistent_storage(webkit_website_data_manager_get_cookie_manager(data.get()),
                                                     cookies, WEBKIT_COOKIE_PERSISTENT_STORAGE_SQLITE);
    }
    // The context is built on whichever manager the branch above chose.
    context_ = GObjectPtr<WebKitWebContext>::adopt(webkit_web_context_new_with_website_data_manager(data.get()));
    webkit_web_context_set_sandbox_enabled(context_.get(), TRUE);
    webkit_web_context_set_cache_model(context_.get(), WEBKIT_CACHE_MODEL_WEB_BROWSER);
}

void WebContext::register_scheme(const std::string& scheme, SchemeHandler handler) {
    auto* boxed = new SchemeHandler(std::move(handler));
    webkit_web_context_register_uri_scheme(context_.get(), scheme.c_str(), on_scheme_request, boxed, delete_handler);
    // Pages served over https may only fetch from schemes registered secure;
    // registering a scheme as local would block those fetches instead.
    WebKitSecurityManager* security = webkit_web_context_get_security_manager(context_.get());
    webkit_security_manager_register_uri_scheme_as_secure(security, scheme.c_str());
    // CORS-enabled lets pages on other origins read responses from the scheme under the usual CORS
    // checks.
    webkit_security_manager_register_uri_scheme_as_cors_enabled(security, scheme.c_str());
}

}  // namespace keel::gtk
