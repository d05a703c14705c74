#pragma once

// The content scheme `keel` on GTK: each web view's requests are answered
// from the asset store by that web view's content handler.

#include <webkit2/webkit2.h>

#include <map>
#include <memory>
#include <string>

#include <keel/context.h>

#include "assets/content_handler.h"

namespace keel::gtk {

class WebContext;

class AssetScheme {
public:
    explicit AssetScheme(const AppContext& context) : context_(context) {}

    // Registers the scheme; must run before any web view loads.
    void attach(WebContext& web_context);
    // The web view's handler, whose window origin comes from its first address.
    void add_web_view(const std::string& label, const std::string& initial_url);
    void remove_web_view(const std::string& label);

private:
    void on_request(WebKitURISchemeRequest* request);

    const AppContext& context_;
    std::map<std::string, std::unique_ptr<ContentHandler>, std::less<>> handlers_;
};

}  // namespace keel::gtk
