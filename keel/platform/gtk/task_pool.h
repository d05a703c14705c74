#pragma once

// The worker pool for asynchronous commands, started on first use.

#include <glib.h>

#include <functional>
#include <mutex>

namespace keel::gtk {

class TaskPool {
public:
    TaskPool() = default;
    ~TaskPool();
    TaskPool(const TaskPool&) = delete;
    TaskPool& operator=(const TaskPool&) = delete;

    void spawn(std::function<void()> task);

private:
    std::mutex mutex_;
    GThreadPool* pool_ = nullptr;
};

// Runs the task on the default main context's thread (the main thread).
void invoke_on_main(std::function<void()> task);

// Runs the task now when already on the main thread, otherwise queues it there.
void run_on_main_thread(std::function<void()> task);

}  // namespace keel::gtk
