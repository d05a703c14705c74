/*
 * Assembles the app on the keel builder and runs it. run_app adds the opener group and the greet
 * handler, lets an optional hook change the builder, and then builds with a context made on the
 * context thread.
 */
#include "run.h"

#include <cstdlib>
#include <memory>
#include <string>
#include <utility>

#include <keel/app.h>
#include <keel/fatal.h>
#include <marltide/embedded_assets.h>

#include "context/build_context.h"
#include "greet/greet.h"
#include "opener.h"

namespace marltide {

keel::Result<keel::AppContext> make_app_context() {
    return build_context(make_embedded_assets());
}

int run_app(const ContextFactory& make_context, const std::function<void(keel::Builder&)>& customize) {
    auto builder = keel::Builder::create();
    if (!builder) keel::fatal("creating the application builder failed: " + builder.message());
    builder->add_group(make_opener());
    builder->set_command_handler(greet_handler);
    // The hook runs after the shipped group and handler are in place, so it can add to them but
    // sees them already registered.
    if (customize) customize(*builder);

    keel::AppContext context = build_context_on_thread(make_context);

    auto app = std::move(*builder).build(std::move(context));
    if (!app) keel::fatal("running the application failed: " + app.message());
    return (*app)->run();
}

void run() {
    std::exit(run_app(make_app_context));
}

}  // namespace marltide
