#pragma once

// Startup: assembles MarlTide on the shell in a fixed order and runs it.

#include <functional>

#include <keel/app.h>
#include <keel/context.h>
#include <keel/result.h>

#include "context_thread.h"

namespace marltide {

// The context of the shipped application: the compiled-in record and the
// embedded start page.
keel::Result<keel::AppContext> make_app_context();

// Builds the application with the context the factory makes (on the context
// thread) and runs its event loop; returns the exit status. Fatal failures
// end the process with status 101. Must be called on the main thread.
// `customize`, when given, sees the builder after the shipped groups and the
// command handler are in place (the test executable adds a group there).
int run_app(const ContextFactory& make_context, const std::function<void(keel::Builder&)>& customize = {});

// Builds and runs MarlTide and ends the process with its exit status.
[[noreturn]] void run();

}  // namespace marltide
