#pragma once

// The `webview` command group: what pages may ask about the shell's web
// views. A label no web view carries fails with "webview not found".
//   get_all_webviews   {}        -> [{ label, windowLabel }]
//   webview_position   { label } -> { x, y }, within its window
//   webview_size       { label } -> { width, height }
// The developer tools cannot be opened: internal_toggle_devtools is not
// taken, so dispatch answers "Command internal_toggle_devtools not found".

#include <keel/command_group.h>
#include <keel/window_system.h>

namespace keel {

class WebviewGroup final : public CommandGroup {
public:
    WebviewGroup() : CommandGroup("webview") {}

    // Takes the host's window system.
    Result<void> setup(Host& host, const Json& settings) override;
    bool handle(CallRecord& call) override;

private:
    WindowSystem* windows_ = nullptr;
};

}  // namespace keel
