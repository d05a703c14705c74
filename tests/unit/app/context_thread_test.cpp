/*
 * Checks build_context_on_thread, which runs a context factory on a separate thread and hands the
 * result back to the caller. The first test's factory records its own thread name, stack size and
 * thread identity. It then returns a marked context, so the caller can see that the value crossed
 * back. The death tests require that three failures end the process with exit code 101 and the
 * exact text the regex allows: a factory returning an error, a factory throwing, and a thread that
 * cannot be created.
 */
#include <gtest/gtest.h>

#include <pthread.h>
#include <sys/resource.h>

#include <fstream>
#include <stdexcept>
#include <string>

#include "context_thread.h"

namespace marltide {
namespace {

TEST(ContextThread, BuildsTheContextOnANamedThreadWithAn8MiBStack) {
    std::string name;
    std::size_t stack_bytes = 0;
    bool on_other_thread = false;
    const pthread_t caller = pthread_self();
    keel::AppContext context = build_context_on_thread([&]() -> keel::Result<keel::AppContext> {
        // Thread names are read into 16 bytes, the platform limit including the terminator, and
        // 'app-context' fits within it.
        char buffer[16] = {};
        pthread_getname_np(pthread_self(), buffer, sizeof buffer);
        name = buffer;
        pthread_attr_t attributes;
        pthread_getattr_np(pthread_self(), &attributes);
        pthread_attr_getstacksize(&attributes, &stack_bytes);
        pthread_attr_destroy(&attributes);
        on_other_thread = pthread_equal(pthread_self(), caller) == 0;
        keel::AppContext made;
        made.config.identifier = "made-on-the-thread";
        return made;
    });
    EXPECT_EQ(context.config.identifier, "made-on-the-thread");
    EXPECT_EQ(name, "app-context");
    // 8 MiB is 8 * 1024 * 1024 = 8388608 bytes, read back from the running thread's own
    // attributes.
    EXPECT_EQ(stack_bytes, 8388608U);
    EXPECT_TRUE(on_other_thread);
}

// Libraries linked into the test may start threads of their own at load
// time. A forked child would inherit their stacks as reusable thread stacks,
// so each death test runs in a freshly started copy of the binary instead.
class ContextThreadDeathTest : public ::testing::Test {
protected:
    ContextThreadDeathTest() { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(ContextThreadDeathTest, AFailureIsReportedOnceByTheThreadThenStartupEndsWith101) {
    struct Failure {
        ContextFactory make_context;
        std::string report;
    };
    const Failure failures[] = {
        {[]() -> keel::Result<keel::AppContext> { return keel::make_error("no pixels"); }, "no pixels"},
        {[]() -> keel::Result<keel::AppContext> { throw std::runtime_error("out of sand"); }, "out of sand"},
    };
    for (const Failure& failure : failures) {
        SCOPED_TRACE(failure.report);
        // An error result and an exception must both produce one report under the thread's name,
        // followed by the startup failure line and nothing else.
        EXPECT_EXIT(build_context_on_thread(failure.make_context), ::testing::ExitedWithCode(101),
                    "^fatal error in thread 'app-context': " + failure.report +
                        "\nfailed to create the application context\n$");
    }
}

#if !defined(__SANITIZE_ADDRESS__)
// Leaves too little address space for another 8 MiB stack.
void limit_address_space() {
    std::ifstream statm("/proc/self/statm");
    unsigned long pages = 0;
    statm >> pages;
    // The first statm field is the process size in pages. For example, 1000 pages of 4096 bytes
    // gives 4096000 bytes in use, and both limits become that plus 2097152.
    const rlim_t in_use = static_cast<rlim_t>(pages) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE));
    const rlimit limit{in_use + 2 * 1024 * 1024, in_use + 2 * 1024 * 1024};
    setrlimit(RLIMIT_AS, &limit);
}

TEST_F(ContextThreadDeathTest, AThreadThatCannotBeSpawnedIsFatal) {
    EXPECT_EXIT(
        {
            limit_address_space();
            build_context_on_thread([]() -> keel::Result<keel::AppContext> { return keel::AppContext(); });
        },
        ::testing::ExitedWithCode(101),
        "^fatal error in thread 'main': unable to create thread with 8MiB stack: .+ \\(os error [0-9]+\\)\n$");
}
#endif

}  // namespace
}  // namespace marltide
