/*
 * Implements the opener command group. handle dispatches open_url, open_path and
 * reveal_item_in_dir; each reads its arguments on the calling thread, then checks and launches
 * inside a task given to host_->spawn. setup stores the host and wires the group scope and a
 * per-grant scope lookup from the access authority; scope_mutex_ guards both. scope_for adds the
 * scopes of the call's grants to the group scope, and the checks inside the spawned task decide
 * whether the target may be opened. Every command answers through the call's responder, with null
 * or with an error message.
 */
#include "groups/opener/opener_group.h"

#include <keel/access.h>
#include <keel/context.h>

#include "bridge/args.h"
#include "opener/paths.h"

namespace keel {

namespace {

// Answers the call with null on success, or with the error's text.
void answer(const Responder& responder, const Result<void>& result) {
    if (result) {
        responder.resolve(Json(nullptr));
    } else {
        responder.reject(result.message());
    }
}

Result<void> launch(Desktop& desktop, const std::string& target, const std::optional<std::string>& app) {
    // When application_to_launch yields an application, the target is opened with it; otherwise
    // open_detached is used.
    const auto application = application_to_launch(app);
    return application ? desktop.open_with(target, *application) : desktop.open_detached(target);
}

}  // namespace

OpenerGroup::OpenerGroup(OpenerOptions options, std::string link_handler_script)
    : CommandGroup("opener"), options_(options), link_handler_script_(std::move(link_handler_script)) {}

Result<void> OpenerGroup::set_group_scope(const Json& scope) {
    // The scope is parsed before the lock is taken, so a malformed scope leaves the previous group
    // scope in place.
    auto parsed = parse_opener_scope(scope);
    if (!parsed) return parsed.error();
    const std::lock_guard lock(scope_mutex_);
    group_scope_ = std::move(*parsed);
    return {};
}

void OpenerGroup::set_command_scope_lookup(CommandScopeLookup lookup) {
    const std::lock_guard lock(scope_mutex_);
    command_scopes_ = std::move(lookup);
}

Result<void> OpenerGroup::setup(Host& host, const Json& settings) {
    (void)settings;
    // The host is stored before any other step, so even without an authority the commands can run.
    // In that case the group scope stays as constructed and no lookup is set.
    host_ = &host;
    // The access tables hold the group's scope and the scopes of grants.
    const AccessAuthority* authority = host.context().authority.get();
    if (authority == nullptr) return {};
    {
        // The authority's lock is held while set_group_scope takes scope_mutex_, so the locks are
        // taken in this order: authority first, then group.
        std::lock_guard lock(authority->mutex());
        if (const ResolvedScope* scope = authority->group_scope("opener")) {
            // A malformed scope makes setup fail before the lookup is installed.
            KEEL_TRY(set_group_scope(scope_json(*scope)));
        }
    }
    // The lambda keeps the raw authority pointer and locks it on every lookup, returning a Json
    // copy of the scope. The authority must therefore outlive the group.
    set_command_scope_lookup([authority](std::uint64_t id) -> std::optional<Json> {
        std::lock_guard lock(authority->mutex());
        const ResolvedScope* scope = authority->command_scope(id);
        return scope ? std::optional<Json>(scope_json(*scope)) : std::nullopt;
    });
    return {};
}

std::vector<std::string> OpenerGroup::page_scripts() const {
    // When link handling is off, pages get no script from this group.
    if (!options_.link_handling) return {};
    return {link_handler_script_};
}

// Returns false only for a command name it does not know. The three known commands are always
// answered later, through the responder.
bool OpenerGroup::handle(CallRecord& call) {
    if (call.command == "open_url") {
        open_url(call);
    } else if (call.command == "open_path") {
        open_path(call);
    } else if (call.command == "reveal_item_in_dir") {
        reveal_item_in_dir(call);
    } else {
        return false;
    }
    return true;
}

Result<OpenerScope> OpenerGroup::scope_for(const CallRecord& call) const {
    const std::lock_guard lock(scope_mutex_);
    // The copy is made under the lock, and the grants are merged into the copy, so group_scope_
    // itself never changes here.
    OpenerScope scope = group_scope_;
    // With no access list or no lookup, the group scope alone applies.
    if (!call.acl || !command_scopes_) return scope;
    for (const auto& entry : *call.acl) {
        // Entries without a scope id, and ids the lookup does not know, add nothing. A scope that
        // fails to parse fails the whole call.
        if (!entry.scope_id) continue;
        const auto value = command_scopes_(*entry.scope_id);
        if (!value) continue;
        auto parsed = parse_opener_scope(*value);
        if (!parsed) return parsed.error();
        scope.merge(*parsed);
    }
    return scope;
}

Result<OpenerGroup::OpenRequest> OpenerGroup::read_open_request(const CallRecord& call, std::string_view key) const {
    auto target = string_arg(call, call.command, key);
    if (!target) return target.error();
    auto app = optional_string_arg(call, call.command, "with");
    if (!app) return app.error();
    auto scope = scope_for(call);
    if (!scope) return scope.error();
    // Checked after the arguments, so argument errors are reported even before setup.
    if (host_ == nullptr) return make_error("the opener group is not set up");
    return OpenRequest{std::move(*target), std::move(*app), std::move(*scope)};
}

void OpenerGroup::open_url(CallRecord& call) {
    auto request = read_open_request(call, "url");
    if (!request) return (void)call.responder.reject(request.message());
    // The task captures the host pointer, a copy of the responder and the moved request, so it
    // needs nothing from call when it runs.
    host_->spawn([host = host_, responder = call.responder, request = std::move(*request)] {
        auto allowed = check_open_url(request.scope, request.target, request.app);
        // A failed check is answered as it is; launch runs only once the check allows the address.
        answer(responder, allowed ? launch(host->desktop(), request.target, request.app) : allowed);
    });
}

void OpenerGroup::open_path(CallRecord& call) {
    auto request = read_open_request(call, "path");
    if (!request) return (void)call.responder.reject(request.message());
    host_->spawn([host = host_, responder = call.responder, request = std::move(*request)] {
        // check_open_path yields the path that is launched, and a failed check is turned into the
        // answer's error.
        auto path = check_open_path(request.scope, request.target, request.app);
        answer(responder, path ? launch(host->desktop(), *path, request.app) : Result<void>(path.error()));
    });
}

void OpenerGroup::reveal_item_in_dir(CallRecord& call) {
    auto paths = string_list_arg(call, call.command, "paths");
    if (!paths) return (void)call.responder.reject(paths.message());
    // Checked here because this command does not go through read_open_request.
    if (host_ == nullptr) return (void)call.responder.reject("the opener group is not set up");

    host_->spawn([host = host_, responder = call.responder, paths = std::move(*paths)] {
        std::vector<std::string> resolved;
        resolved.reserve(paths.size());
        // The first path that fails to canonicalize rejects the whole call, and nothing is
        // revealed.
        for (const auto& path : paths) {
            auto canonical = canonical_path(path);
            if (!canonical) return (void)responder.reject(canonical.message());
            resolved.push_back(std::move(*canonical));
        }
        // All resolved paths go to reveal in one call, in the order given.
        answer(responder, host->desktop().reveal(resolved));
    });
}

}  // namespace keel
