/*
 * Serves the keel scheme on GTK: add_web_view gives each web view label its own content handler,
 * and on_request routes every request to the handler of the view that sent it. When no handler is
 * found, it answers 500 with an empty body.
 */
#include "asset_scheme.h"

#include <keel/asset_store.h>

#include "assets/window_origin.h"
#include "native_window.h"
#include "scheme_request.h"
#include "web_context.h"

namespace keel::gtk {

void AssetScheme::attach(WebContext& web_context) {
    web_context.register_scheme("keel", [this](WebKitURISchemeRequest* request) { on_request(request); });
}

void AssetScheme::add_web_view(const std::string& label, const std::string& initial_url) {
    // With no asset store no handler is made, so every request from this view gets that 500.
    if (!context_.assets) return;
    handlers_[label] =
        std::make_unique<ContentHandler>(*context_.assets, window_origin(initial_url), context_.config.security);
}

void AssetScheme::remove_web_view(const std::string& label) {
    handlers_.erase(label);
}

void AssetScheme::on_request(WebKitURISchemeRequest* request) {
    WebKitWebView* web_view = webkit_uri_scheme_request_get_web_view(request);
    const auto it = web_view ? handlers_.find(web_view_label(web_view)) : handlers_.end();
    if (it == handlers_.end()) {
        // No store, or a view the shell did not create: nothing to serve.
        finish_scheme_request(request, 500, {{"Content-Type", "text/plain"}}, {});
        return;
    }
    ContentResponse response = it->second->respond(webkit_uri_scheme_request_get_uri(request));
    finish_scheme_request(request, response.status, response.headers, std::move(response.body));
}

}  // namespace keel::gtk
