#pragma once

// The "opener" command group: open_url, open_path and reveal_item_in_dir,
// and the link handler script that sends leaving links to open_url.

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <keel/command_group.h>
#include <keel/host.h>
#include <keel/json.h>
#include <keel/result.h>

#include "opener/scope.h"

namespace keel {

struct OpenerOptions {
    // Whether every page gets the link handler script.
    bool link_handling = true;
};

class OpenerGroup final : public CommandGroup {
public:
    // Resolves the scope id of a grant to its scope ({"allow": [...],
    // "deny": [...]}), or nothing when there is no such scope.
    using CommandScopeLookup = std::function<std::optional<Json>(std::uint64_t scope_id)>;

    OpenerGroup(OpenerOptions options, std::string link_handler_script);

    // The group's own scope, the access authority's "opener" entry, as
    // {"allow": [...], "deny": [...]}. Without it nothing may be opened.
    Result<void> set_group_scope(const Json& scope);
    void set_command_scope_lookup(CommandScopeLookup lookup);

    Result<void> setup(Host& host, const Json& settings) override;
    bool handle(CallRecord& call) override;
    [[nodiscard]] std::vector<std::string> page_scripts() const override;

private:
    // What open_url and open_path are given: the address or path under
    // `key`, the application under "with", and the scope that applies.
    struct OpenRequest {
        std::string target;
        std::optional<std::string> app;
        OpenerScope scope;
    };

    // The group scope plus the scopes of the grants that let the call through.
    [[nodiscard]] Result<OpenerScope> scope_for(const CallRecord& call) const;
    [[nodiscard]] Result<OpenRequest> read_open_request(const CallRecord& call, std::string_view key) const;
    void open_url(CallRecord& call);
    void open_path(CallRecord& call);
    void reveal_item_in_dir(CallRecord& call);

    OpenerOptions options_;
    std::string link_handler_script_;
    Host* host_ = nullptr;
    mutable std::mutex scope_mutex_;
    OpenerScope group_scope_;
    CommandScopeLookup command_scopes_;
};

// The group with the shell's own link handler script.
std::unique_ptr<OpenerGroup> make_opener_group(OpenerOptions options);

}  // namespace keel
