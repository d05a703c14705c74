#pragma once

// What the running shell offers to command groups. The GTK backend
// implements it; unit tests use a fake.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <keel/result.h>

namespace keel {

struct AppContext;
class ResourceTables;
class WindowSystem;

// Opening addresses and files with the desktop, and the file manager.
class Desktop {
public:
    virtual ~Desktop() = default;
    // Hands the address or file to the desktop's default handler, detached, not waited for.
    virtual Result<void> open_detached(const std::string& target) = 0;
    // Opens the address or file with the named application and waits for it.
    virtual Result<void> open_with(const std::string& target, const std::string& application) = 0;
    // Shows the (canonical, existing) paths selected in the file manager.
    virtual Result<void> reveal(const std::vector<std::string>& paths) = 0;
};

class Host {
public:
    virtual ~Host() = default;

    // Evaluates a script in the top frame of the web view with this label.
    // Callable from any thread; errors of the script are ignored.
    virtual void evaluate_script(const std::string& webview_label, std::string script) = 0;
    // Runs a task on the shell's worker pool (started on first use).
    virtual void spawn(std::function<void()> task) = 0;
    // Runs a task on the main thread.
    virtual void run_on_main(std::function<void()> task) = 0;

    [[nodiscard]] virtual const AppContext& context() const = 0;
    [[nodiscard]] virtual const std::string& bridge_key() const = 0;
    virtual Desktop& desktop() = 0;

    // Windows, web views, monitors and menus of the running shell, or
    // nullptr where the backend has none (unit tests).
    virtual WindowSystem* window_system() { return nullptr; }
    // The resource tables pages register images, menus and the like in, or
    // nullptr where the backend keeps none.
    virtual ResourceTables* resources() { return nullptr; }
};

}  // namespace keel
