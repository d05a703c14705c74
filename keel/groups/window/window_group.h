#pragma once

// The `window` command group: what pages may ask about the shell's windows
// and monitors. Every command takes the window's `label` (the caller's own
// window when absent); a label no open window carries fails with
// "window not found".
//   scale_factor, inner/outer_position, inner/outer_size, title, theme and
//   the is_* flags                      { label }       -> the value
//   internal_toggle_maximize             { label }       -> null
//   current_monitor, primary_monitor     { label }       -> monitor | null
//   available_monitors                   { label }       -> monitor[]
//   monitor_from_point                   { label, x, y } -> monitor | null
//   cursor_position                      { label }       -> { x, y }
//   get_all_windows                      {}              -> labels

#include <keel/command_group.h>
#include <keel/window_system.h>

namespace keel {

class WindowGroup final : public CommandGroup {
public:
    WindowGroup() : CommandGroup("window") {}

    // Takes the host's window system.
    Result<void> setup(Host& host, const Json& settings) override;
    bool handle(CallRecord& call) override;

private:
    WindowSystem* windows_ = nullptr;
};

// The monitor whose area holds the physical point, if any.
std::optional<MonitorInfo> monitor_at(const std::vector<MonitorInfo>& monitors, double x, double y);

}  // namespace keel
