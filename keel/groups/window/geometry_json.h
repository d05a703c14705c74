#pragma once

// Window-system values in the JSON forms pages receive, the arguments that
// name a window or web view, and answering a call from a result.

#include <string>
#include <string_view>

#include <keel/call.h>
#include <keel/json.h>
#include <keel/result.h>
#include <keel/window_system.h>

namespace keel {

Json to_json(const PhysicalPosition& position);  // { x, y }
Json to_json(const PhysicalSize& size);          // { width, height }
// { name, size, position, workArea: { position, size }, scaleFactor }
Json to_json(const MonitorInfo& monitor);

// The `label` argument; absent or null means `fallback` (the caller's own
// window or web view).
Result<std::string> label_arg(const CallRecord& call, std::string_view command, const std::string& fallback);

// A JSON number argument (integer or floating point).
Result<double> number_arg(const CallRecord& call, std::string_view command, std::string_view key);

// Resolves the call with the value or rejects it with the error's message.
void answer(const CallRecord& call, const Result<Json>& result);

}  // namespace keel
