#include "opener/process.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <system_error>
#include <vector>

namespace keel {

namespace {

std::string os_error_text(int error) {
    return std::generic_category().message(error);
}

// Everything the child needs, prepared before fork: after fork, in a
// process with other threads, the child may only make async-signal-safe
// calls, so it must not allocate.
class ChildSetup {
public:
    static Result<ChildSetup> prepare(const Command& command) {
        if (command.empty()) return make_error("empty launcher command");
        for (const auto& word : command) {
            if (word.find('\0') != std::string::npos) return make_error(os_error_text(EINVAL));
        }
        ChildSetup setup;
        for (const auto& word : command) setup.argv_.push_back(const_cast<char*>(word.c_str()));
        setup.argv_.push_back(nullptr);
        setup.null_fd_ = open("/dev/null", O_RDWR | O_CLOEXEC);
        if (setup.null_fd_ < 0) return make_error(os_error_text(errno));
        if (pipe2(setup.error_pipe_, O_CLOEXEC) != 0) return make_error(os_error_text(errno));
        rlimit limit{};
        setup.max_fd_ =
            getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < 65536 ? static_cast<int>(limit.rlim_cur) : 65536;
        return setup;
    }

    ChildSetup(ChildSetup&& other) noexcept
        : argv_(std::move(other.argv_)), null_fd_(other.null_fd_), max_fd_(other.max_fd_) {
        error_pipe_[0] = other.error_pipe_[0];
        error_pipe_[1] = other.error_pipe_[1];
        other.null_fd_ = other.error_pipe_[0] = other.error_pipe_[1] = -1;
    }
    ChildSetup(const ChildSetup&) = delete;
    ChildSetup& operator=(const ChildSetup&) = delete;
    ChildSetup& operator=(ChildSetup&&) = delete;
    ~ChildSetup() {
        for (const int fd : {null_fd_, error_pipe_[0], error_pipe_[1]}) {
            if (fd >= 0) close(fd);
        }
    }

    // In the child: standard streams to /dev/null, default signal state,
    // every other descriptor closed on exec, then the program. Never returns.
    [[noreturn]] void exec_in_child() const {
        dup2(null_fd_, STDIN_FILENO);
        dup2(null_fd_, STDOUT_FILENO);
        dup2(null_fd_, STDERR_FILENO);
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        signal(SIGPIPE, SIG_DFL);
        signal(SIGCHLD, SIG_DFL);
        close_other_descriptors_on_exec();
        execvp(argv_[0], argv_.data());
        report_and_exit(errno);
    }

    void close_other_descriptors_on_exec() const {
#if defined(__linux__) && defined(CLOSE_RANGE_CLOEXEC)
        if (close_range(STDERR_FILENO + 1, ~0U, CLOSE_RANGE_CLOEXEC) == 0) return;
#endif
        for (int fd = STDERR_FILENO + 1; fd < max_fd_; ++fd) fcntl(fd, F_SETFD, FD_CLOEXEC);
    }

    // In the child: hands the error to the parent through the pipe.
    [[noreturn]] void report_and_exit(int error) const {
        [[maybe_unused]] const auto written = write(error_pipe_[1], &error, sizeof error);
        _exit(127);
    }

    // In the parent, after fork: the child's error, or 0 once it has
    // executed the program (the pipe closes on exec).
    int read_child_error() {
        close(error_pipe_[1]);
        error_pipe_[1] = -1;
        int error = 0;
        ssize_t got = 0;
        do {
            got = read(error_pipe_[0], &error, sizeof error);
        } while (got < 0 && errno == EINTR);
        return got == static_cast<ssize_t>(sizeof error) ? error : 0;
    }

private:
    ChildSetup() = default;

    std::vector<char*> argv_;
    int null_fd_ = -1;
    int error_pipe_[2] = {-1, -1};
    int max_fd_ = 0;
};

// The child's wait status; fails with the OS error text (ECHILD when the
// child was reaped elsewhere, as happens when SIGCHLD is ignored).
Result<int> wait_for(pid_t pid) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return make_error(os_error_text(errno));
    }
    return status;
}

}  // namespace

std::string describe_wait_status(int status) {
    if (WIFSIGNALED(status)) return "signal " + std::to_string(WTERMSIG(status));
    return "exit status " + std::to_string(WEXITSTATUS(status));
}

Result<void> spawn_detached(const Command& command) {
    auto setup = ChildSetup::prepare(command);
    if (!setup) return setup.error();
    const pid_t child = fork();
    if (child < 0) return make_error(os_error_text(errno));
    if (child == 0) {
        const pid_t grandchild = fork();
        if (grandchild < 0) setup->report_and_exit(errno);
        if (grandchild > 0) _exit(0);
        setsid();
        setup->exec_in_child();
    }
    const int error = setup->read_child_error();
    // The intermediate child leaves at once; reaping it leaves no zombie.
    // Its own status says nothing about the program, so it is not checked.
    (void)wait_for(child);
    if (error != 0) return make_error(os_error_text(error));
    return {};
}

Result<void> run_and_wait(const Command& command) {
    auto setup = ChildSetup::prepare(command);
    if (!setup) return setup.error();
    const pid_t child = fork();
    if (child < 0) return make_error(os_error_text(errno));
    if (child == 0) setup->exec_in_child();
    const int error = setup->read_child_error();
    auto status = wait_for(child);
    if (error != 0) return make_error(os_error_text(error));
    if (!status) return status.error();
    if (WIFEXITED(*status) && WEXITSTATUS(*status) == 0) return {};
    return make_error("Launcher " + describe_command(command) + " failed with " + describe_wait_status(*status));
}

}  // namespace keel
