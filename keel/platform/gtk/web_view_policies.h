#pragma once

// How a web view answers the page: navigation, new windows, downloads,
// camera and microphone requests.

#include <webkit2/webkit2.h>

#include <keel/config.h>

namespace keel::gtk {

void install_web_view_policies(WebKitWebView* web_view, const WindowEntry& entry);

// Downloads are never started: the context cancels each one it sees.
void cancel_downloads(WebKitWebContext* context);

}  // namespace keel::gtk
