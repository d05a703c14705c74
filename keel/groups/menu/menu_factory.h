#pragma once

// Making menus and menu items from what pages send: the options of `new`,
// item references [rid, kind], and item lists that mix references with
// options of new items. Every node made goes into the caller's web view
// table.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <keel/call.h>
#include <keel/image.h>
#include <keel/json.h>
#include <keel/resources.h>
#include <keel/result.h>

#include "menu/menu_node.h"

namespace keel {

// Turns an image argument (a path, an encoded file's bytes or an image rid)
// into pixels.
// The tables are the group's, where images made by image|new are found.
using ImageReader =
    std::function<Result<Image>(const Json& image, const CallRecord& call, const ResourceTables& tables)>;

class MenuFactory {
public:
    // app_name stands for {app} in the predefined labels.
    MenuFactory(ResourceTables& tables, ImageReader images, std::string app_name);

    // A new node of the kind from `options` (an object, or null for none).
    Result<std::shared_ptr<MenuNode>> create(MenuKind kind, const Json& options, const CallRecord& call,
                                             std::string_view command);

    // The node a reference [rid, kind] names; the kinds must agree.
    Result<std::shared_ptr<MenuNode>> resolve(const Json& reference, const CallRecord& call, std::string_view command,
                                              std::string_view key) const;

    // The node with this rid, of this kind.
    Result<std::shared_ptr<MenuNode>> find(ResourceId rid, MenuKind kind, const CallRecord& call) const;

    // Nodes for an item list: references, or options of new items whose
    // kind follows from their keys (item, items, checked, icon; else a plain item).
    Result<std::vector<std::shared_ptr<MenuNode>>> items(const Json& list, const CallRecord& call,
                                                         std::string_view command, std::string_view key);

    [[nodiscard]] ResourceTables& tables() const { return tables_; }

    // Icon argument: null clears it.
    Result<std::optional<Image>> icon(const Json& value, const CallRecord& call) const;

private:
    Result<void> read_common(MenuNode& node, const Json& options, std::string_view command) const;
    Result<void> read_predefined(MenuNode& node, const Json& options, const CallRecord& call,
                                 std::string_view command) const;

    ResourceTables& tables_;
    ImageReader images_;
    std::string app_name_;
};

}  // namespace keel
