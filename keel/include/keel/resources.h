#pragma once

// Native objects that pages hold by number (images, menus, ...), kept in
// tables owned by the application, a window or a web view. A page addresses
// a resource by its rid; the shell releases every table when the event loop
// ends: the application-wide table first, then each window's, then each web
// view's.

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include <keel/result.h>

namespace keel {

using ResourceId = std::uint32_t;

// Base of every object kept in the tables; dropped when its last holder
// lets go.
class Resource {
public:
    Resource() = default;
    virtual ~Resource() = default;
    Resource(const Resource&) = delete;
    Resource& operator=(const Resource&) = delete;
};

// The web view (and its window) on whose behalf a resource is looked up.
struct ResourceCaller {
    std::string_view webview_label;
    std::string_view window_label;
};

class ResourceTables {
public:
    ResourceTables() = default;
    ResourceTables(const ResourceTables&) = delete;
    ResourceTables& operator=(const ResourceTables&) = delete;

    // Adds the resource under a fresh rid and returns the rid.
    ResourceId add_to_app(std::shared_ptr<Resource> resource);
    ResourceId add_to_window(const std::string& window_label, std::shared_ptr<Resource> resource);
    ResourceId add_to_webview(const std::string& webview_label, std::shared_ptr<Resource> resource);

    // The caller sees its web view's table, then its window's, then the
    // application's: a page never reaches the resources of another web view
    // or window. Fails with "resource id {rid} not found".
    [[nodiscard]] Result<std::shared_ptr<Resource>> find(ResourceCaller caller, ResourceId rid) const;

    // find() narrowed to one kind of resource; a resource of another kind
    // fails with "resource id {rid} is not of the expected kind".
    template <typename T>
    [[nodiscard]] Result<std::shared_ptr<T>> get(ResourceCaller caller, ResourceId rid) const {
        auto found = find(caller, rid);
        if (!found) return found.error();
        auto typed = std::dynamic_pointer_cast<T>(*found);
        if (!typed) return make_error(wrong_kind(rid));
        return typed;
    }

    // Removes the rid from the first table that holds it, in find()'s order.
    // The resource is dropped once nobody else holds it.
    Result<void> close(ResourceCaller caller, ResourceId rid);

    // Drops one window's or web view's table, for when it goes away.
    void release_window(const std::string& window_label);
    void release_webview(const std::string& webview_label);

    // Drops every table: the application's, then each window's, then each
    // web view's (each in label order, each table in rid order).
    void release_all();

private:
    using Table = std::map<ResourceId, std::shared_ptr<Resource>>;

    static std::string wrong_kind(ResourceId rid);
    ResourceId next_rid();
    ResourceId insert(Table& table, std::shared_ptr<Resource> resource);

    std::atomic<ResourceId> next_{1};
    mutable std::mutex mutex_;
    Table app_;
    std::map<std::string, Table, std::less<>> windows_;
    std::map<std::string, Table, std::less<>> webviews_;
};

}  // namespace keel
