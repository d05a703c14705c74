#pragma once

// The WebKit web context all web views share: the persistent website-data
// store, the web-process sandbox and the custom URI schemes.

#include <webkit2/webkit2.h>

#include <functional>
#include <string>

#include "gobject_ptr.h"

namespace keel::gtk {

class WebContext {
public:
    using SchemeHandler = std::function<void(WebKitURISchemeRequest*)>;

    // Website data lives in the XDG data and cache folders under the
    // application identifier, so it survives restarts; incognito contexts
    // keep nothing.
    WebContext(const std::string& identifier, bool incognito);

    [[nodiscard]] WebKitWebContext* get() const { return context_.get(); }

    // Registers a scheme on this context. Must run before the first web
    // view loads. "secure" lets https pages fetch from it.
    void register_scheme(const std::string& scheme, SchemeHandler handler);

private:
    GObjectPtr<WebKitWebContext> context_;
};

}  // namespace keel::gtk
