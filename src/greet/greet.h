#pragma once

// The application's own command: `greet` with the argument `name`.

#include <string>
#include <string_view>

#include <keel/call.h>

namespace marltide {

// "Hello, {name}! You've been greeted from C++!", the name unchanged.
std::string greeting(std::string_view name);

// The application's command handler. Takes exactly the command `greet` and
// answers it (with the greeting, or with an argument error); returns false,
// without answering, for every other command.
bool greet_handler(keel::CallRecord& call);

}  // namespace marltide
