/*
 * Runs tasks off the main thread in a GLib thread pool that is created on first use, and hands
 * tasks back to the default main context. Each task is boxed on the heap and freed by whichever
 * side runs it. It runs through a guard that turns any escaping exception into a fatal report.
 */
#include "task_pool.h"

#include <exception>
#include <memory>

#include "base/fatal.h"
#include "main_thread.h"

namespace keel::gtk {

namespace {

using Task = std::function<void()>;

// Exceptions never cross the GLib loop: one escaping a task is a bug.
void run_guarded(Task& task) {
    try {
        task();
    } catch (const std::exception& error) {
        fatal(std::string("unexpected exception in a task: ") + error.what());
    } catch (...) {
        fatal("unexpected exception in a task");
    }
}

void run_pool_task(gpointer data, gpointer /*user_data*/) {
    // Takes back the box that spawn allocated and frees it once the task has run.
    std::unique_ptr<Task> task(static_cast<Task*>(data));
    run_guarded(*task);
}

}  // namespace

TaskPool::~TaskPool() {
    // With immediate FALSE and wait TRUE, queued tasks still run and the destructor waits for all
    // of them.
    if (pool_ != nullptr) g_thread_pool_free(pool_, FALSE, TRUE);
}

void TaskPool::spawn(std::function<void()> task) {
    {
        std::lock_guard lock(mutex_);
        // The pool is created under the lock on the first spawn, with up to 4 threads shared with
        // other pools.
        if (pool_ == nullptr) pool_ = g_thread_pool_new(run_pool_task, nullptr, 4, FALSE, nullptr);
    }
    g_thread_pool_push(pool_, new Task(std::move(task)), nullptr);
}

void invoke_on_main(std::function<void()> task) {
    // The destroy notify frees the box after the callback has run.
    g_main_context_invoke_full(
        nullptr, G_PRIORITY_DEFAULT,
        [](gpointer data) -> gboolean {
            run_guarded(*static_cast<Task*>(data));
            return G_SOURCE_REMOVE;
        },
        new Task(std::move(task)), [](gpointer data) { delete static_cast<Task*>(data); });
}

void run_on_main_thread(std::function<void()> task) {
    if (on_process_main_thread()) {
        // Already on the main thread, the task runs inline before this returns, outside
        // run_guarded.
        task();
    } else {
        invoke_on_main(std::move(task));
    }
}

}  // namespace keel::gtk
