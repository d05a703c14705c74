/*
 * Keeps resources in three kinds of tables keyed by resource id: one table for the whole app, one
 * table per window label and one per web view label, all guarded by a single mutex. Ids come from
 * one atomic counter, so an id names at most one entry across every table until the counter wraps.
 * Lookups and closes search the caller's web view table first, then its window table, then the app
 * table. Releasing a table moves it out under the lock and destroys its resources after the lock
 * is released, so resource destructors may call back in.
 */
#include <keel/resources.h>

#include <utility>

namespace keel {

namespace {

std::string not_found(ResourceId rid) {
    return "resource id " + std::to_string(rid) + " not found";
}

// Drops the table's entries one by one in rid order, so resources that
// depend on earlier ones go after them. Runs without the tables' lock: a
// resource's destructor may call back into the tables.
void drop_in_order(std::map<ResourceId, std::shared_ptr<Resource>>& table) {
    while (!table.empty()) table.erase(table.begin());
}

// Empties a map of label to table in label order. Each table is emptied entry by entry before its
// map entry is erased, so resources in one table are dropped in rid order.
template <typename Tables>
void drop_each_in_order(Tables& tables) {
    while (!tables.empty()) {
        drop_in_order(tables.begin()->second);
        tables.erase(tables.begin());
    }
}

}  // namespace

std::string ResourceTables::wrong_kind(ResourceId rid) {
    return "resource id " + std::to_string(rid) + " is not of the expected kind";
}

// Relaxed ordering is enough here because the counter only has to hand out distinct values; no
// other data is published through it.
ResourceId ResourceTables::next_rid() {
    // 0 is never handed out, also after the counter wraps around.
    ResourceId rid = next_.fetch_add(1, std::memory_order_relaxed);
    while (rid == 0) rid = next_.fetch_add(1, std::memory_order_relaxed);
    return rid;
}

// The caller must hold mutex_; every add_to_ method takes it before calling.
ResourceId ResourceTables::insert(Table& table, std::shared_ptr<Resource> resource) {
    const ResourceId rid = next_rid();
    table[rid] = std::move(resource);
    return rid;
}

ResourceId ResourceTables::add_to_app(std::shared_ptr<Resource> resource) {
    const std::lock_guard lock(mutex_);
    return insert(app_, std::move(resource));
}

ResourceId ResourceTables::add_to_window(const std::string& window_label, std::shared_ptr<Resource> resource) {
    const std::lock_guard lock(mutex_);
    // operator[] creates the window's table on the first add for that label.
    return insert(windows_[window_label], std::move(resource));
}

ResourceId ResourceTables::add_to_webview(const std::string& webview_label, std::shared_ptr<Resource> resource) {
    const std::lock_guard lock(mutex_);
    return insert(webviews_[webview_label], std::move(resource));
}

// Returns a copy of the shared pointer, so the resource stays alive after the lock is released
// even if it is closed at once. Example: a resource added with add_to_app and looked up from web
// view "w" misses the "w" table and the window table, then is found in app_.
Result<std::shared_ptr<Resource>> ResourceTables::find(ResourceCaller caller, ResourceId rid) const {
    const std::lock_guard lock(mutex_);
    const auto in = [rid](const Table& table) -> const std::shared_ptr<Resource>* {
        const auto it = table.find(rid);
        return it == table.end() ? nullptr : &it->second;
    };
    if (const auto webview = webviews_.find(caller.webview_label); webview != webviews_.end()) {
        if (const auto* found = in(webview->second)) return *found;
    }
    if (const auto window = windows_.find(caller.window_label); window != windows_.end()) {
        if (const auto* found = in(window->second)) return *found;
    }
    if (const auto* found = in(app_)) return *found;
    return make_error(not_found(rid));
}

Result<void> ResourceTables::close(ResourceCaller caller, ResourceId rid) {
    std::shared_ptr<Resource> removed;  // dropped after the lock is released
    {
        const std::lock_guard lock(mutex_);
        const auto take = [rid, &removed](Table& table) {
            const auto it = table.find(rid);
            if (it == table.end()) return false;
            removed = std::move(it->second);
            table.erase(it);
            return true;
        };
        const auto webview = webviews_.find(caller.webview_label);
        const auto window = windows_.find(caller.window_label);
        // Short-circuiting stops at the first table that holds the rid, so only that one entry is
        // removed even if the rid were present in two tables.
        const bool taken = (webview != webviews_.end() && take(webview->second)) ||
                           (window != windows_.end() && take(window->second)) || take(app_);
        if (!taken) return make_error(not_found(rid));
    }
    return {};
}

// An unknown window label does nothing. The table is moved out under the lock and its resources
// are dropped after the lock is released.
void ResourceTables::release_window(const std::string& window_label) {
    Table dropped;
    {
        const std::lock_guard lock(mutex_);
        const auto it = windows_.find(window_label);
        if (it == windows_.end()) return;
        dropped = std::move(it->second);
        windows_.erase(it);
    }
    drop_in_order(dropped);
}

void ResourceTables::release_webview(const std::string& webview_label) {
    Table dropped;
    {
        const std::lock_guard lock(mutex_);
        const auto it = webviews_.find(webview_label);
        if (it == webviews_.end()) return;
        dropped = std::move(it->second);
        webviews_.erase(it);
    }
    drop_in_order(dropped);
}

// App resources are dropped first, then each window's table in label order, then each web view's
// table in label order.
void ResourceTables::release_all() {
    Table app;
    std::map<std::string, Table, std::less<>> windows;
    std::map<std::string, Table, std::less<>> webviews;
    {
        const std::lock_guard lock(mutex_);
        // std::exchange leaves the members empty, so resources added while the old ones are
        // dropped go into fresh tables.
        app = std::exchange(app_, {});
        windows = std::exchange(windows_, {});
        webviews = std::exchange(webviews_, {});
    }
    drop_in_order(app);
    drop_each_in_order(windows);
    drop_each_in_order(webviews);
}

}  // namespace keel
