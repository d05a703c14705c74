#include "context_thread.h"

#include <pthread.h>
#include <unistd.h>

#include <cstring>
#include <exception>
#include <optional>
#include <string>

#include <keel/fatal.h>

namespace marltide {

namespace {

struct ContextTask {
    const ContextFactory* make_context = nullptr;
    std::optional<keel::AppContext> context;  // empty when the factory failed
};

std::string os_error_text(int code) {
    return std::string(std::strerror(code)) + " (os error " + std::to_string(code) + ")";
}

[[noreturn]] void fail_to_spawn(int code) {
    keel::fatal("unable to create thread with 8MiB stack: " + os_error_text(code));
}

void* run_context_task(void* arg) {
    auto& task = *static_cast<ContextTask*>(arg);
    pthread_setname_np(pthread_self(), context_thread_name);
    keel::set_thread_name_for_reports(context_thread_name);
    // Nothing may escape the thread: a failure is reported here, as this
    // thread's own fatal report, and the main thread ends the process.
    try {
        auto made = (*task.make_context)();
        if (made) {
            task.context.emplace(std::move(made).value());
        } else {
            keel::report_fatal(made.message());
        }
    } catch (const std::exception& e) {
        keel::report_fatal(e.what());
    } catch (...) {
        keel::report_fatal("unknown failure");
    }
    return nullptr;
}

}  // namespace

keel::AppContext build_context_on_thread(const ContextFactory& make_context) {
    pthread_attr_t attributes;
    if (const int code = pthread_attr_init(&attributes); code != 0) fail_to_spawn(code);
    if (const int code = pthread_attr_setstacksize(&attributes, context_thread_stack_bytes); code != 0) {
        fail_to_spawn(code);
    }
    ContextTask task;
    task.make_context = &make_context;
    pthread_t thread{};
    const int spawned = pthread_create(&thread, &attributes, run_context_task, &task);
    pthread_attr_destroy(&attributes);
    if (spawned != 0) fail_to_spawn(spawned);
    pthread_join(thread, nullptr);

    if (!task.context) {
        // The thread's report is already out; one line says what it means
        // for startup, and nothing else is cleaned up.
        constexpr std::string_view line = "failed to create the application context\n";
        [[maybe_unused]] const auto written = write(STDERR_FILENO, line.data(), line.size());
        _exit(keel::fatal_exit_status);
    }
    return std::move(*task.context);
}

}  // namespace marltide
