#pragma once

// The page scripts the shell injects, built from keel/js/src at build time
// and compiled in. Functions that take values return the script with those
// values filled in as JavaScript literals.

#include <string>
#include <string_view>

namespace keel::js {

// Sets the shell-presence flag and creates the bridge object.
std::string_view bootstrap_script();
// The transport, holding the bridge key in its closure only.
std::string transport_script(std::string_view key, std::string_view os_name, std::string_view channel_fetch_command);
// currentWindow / currentWebview labels.
std::string metadata_script(std::string_view window_label, std::string_view webview_label);
// Pattern record, ipc dispatcher, callback registry, invoke, convertFileSrc,
// event registry function; freeze_prototype prepends Object.freeze(Object.prototype).
std::string core_wrapper_script(bool freeze_prototype);
// Hands clicks on links that leave the app to the opener.
std::string_view link_handler_script();
// Zoom keys (only when the window's zoom hotkeys are on).
std::string_view zoom_script();
// The page API scripts, in the order every web view runs them.
std::string_view page_api_script();
std::string_view dialog_api_script();
std::string_view opener_api_script();

}  // namespace keel::js
