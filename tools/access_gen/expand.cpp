/*
 * Checks a catalogue of permission manifests and expands capabilities into access tables. A
 * reference names a permission or set, either in the current manifest or as "key:id"; resolve
 * looks for a permission before a set. build_catalogue rejects duplicate keys, unknown references
 * and set cycles, which lets CycleFinder and Reach dereference resolved references without
 * checking. expand walks each capability depth-first and collects each permission once, in
 * first-seen order. add_grants turns each permission into allow and deny rows keyed
 * "plugin:<group>|<command>", with scope entries added to the group or to a newly numbered command
 * scope.
 */
#include "expand.h"

#include <algorithm>
#include <optional>
#include <set>

namespace keel::access_gen {

namespace {

// What a reference names: exactly one of permission and set is set.
struct Target {
    const Manifest* manifest = nullptr;
    const Permission* permission = nullptr;
    const PermissionSet* set = nullptr;

    [[nodiscard]] std::string qualified_id() const {
        // Requires manifest to be set, and one of permission or set.
        return manifest->key + ":" + (permission ? permission->identifier : set->identifier);
    }
};

const PermissionSet* find_set(const Manifest& manifest, std::string_view identifier) {
    // "default" maps to the optional default set, never to the named sets.
    if (identifier == "default") return manifest.default_set ? &*manifest.default_set : nullptr;
    const auto found = manifest.sets.find(identifier);
    return found == manifest.sets.end() ? nullptr : &found->second;
}

// A bare reference names an entry of `current`; "key:id" one of manifest key.
std::optional<Target> resolve(const Catalogue& catalogue, const Manifest* current, std::string_view reference) {
    const Manifest* manifest = current;
    std::string_view identifier = reference;
    // Splits at the last colon, so "core:app:x" names permission or set "x" of manifest
    // "core:app".
    if (const auto colon = reference.rfind(':'); colon != std::string_view::npos) {
        const auto found = catalogue.manifests.find(reference.substr(0, colon));
        if (found == catalogue.manifests.end()) return std::nullopt;
        manifest = &found->second;
        identifier = reference.substr(colon + 1);
    }
    // A bare reference with no current manifest resolves to nothing, which is why expand, passing
    // nullptr, accepts only qualified references.
    if (manifest == nullptr) return std::nullopt;
    if (const auto permission = manifest->permissions.find(identifier); permission != manifest->permissions.end()) {
        return Target{manifest, &permission->second, nullptr};
    }
    if (const auto* set = find_set(*manifest, identifier)) return Target{manifest, nullptr, set};
    return std::nullopt;
}

// The default set first, then the named sets in map order.
std::vector<const PermissionSet*> sets_of(const Manifest& manifest) {
    std::vector<const PermissionSet*> sets;
    if (manifest.default_set) sets.push_back(&*manifest.default_set);
    for (const auto& [identifier, set] : manifest.sets) sets.push_back(&set);
    return sets;
}

// Walks sets depth-first: path_ holds the chain now being visited and done_ the sets already fully
// checked, so each set is explored only once.
class CycleFinder {
public:
    explicit CycleFinder(const Catalogue& catalogue) : catalogue_(catalogue) {}

    Result<void> visit(const Manifest& manifest, const PermissionSet& set) {
        const auto id = manifest.key + ":" + set.identifier;
        if (done_.contains(id)) return {};
        path_.push_back(id);
        for (const auto& reference : set.permissions) {
            const auto target = resolve(catalogue_, &manifest, reference);
            // Only set references can close a cycle; permissions have no references of their own.
            if (!target->set) continue;
            const auto next = target->qualified_id();
            // Referring to a set that is still on the path closes a cycle. The message lists the
            // chain from that set back to it, such as "a:x -> a:y -> a:x".
            if (const auto open = std::find(path_.begin(), path_.end(), next); open != path_.end()) {
                std::string cycle;
                for (auto it = open; it != path_.end(); ++it) cycle += *it + " -> ";
                return make_error(catalogue_.files.find(manifest.key)->second + ": reference cycle through \"" +
                                  reference + "\" in set \"" + set.identifier + "\": " + cycle + next);
            }
            KEEL_TRY(visit(*target->manifest, *target->set));
        }
        // Popped and marked done only after every reference is checked, so a set reached again
        // later is skipped instead of being reported as a cycle.
        path_.pop_back();
        done_.insert(id);
        return {};
    }

private:
    const Catalogue& catalogue_;
    std::vector<std::string> path_;
    std::set<std::string> done_;
};

// Every reference is checked for existence first, so the cycle search that follows can rely on
// each resolve succeeding.
Result<void> check_references(const Catalogue& catalogue) {
    for (const auto& [key, manifest] : catalogue.manifests) {
        for (const auto* set : sets_of(manifest)) {
            for (const auto& reference : set->permissions) {
                if (!resolve(catalogue, &manifest, reference)) {
                    return make_error(catalogue.files.find(key)->second + ": unknown reference \"" + reference +
                                      "\" in set \"" + set->identifier + "\"");
                }
            }
        }
    }
    CycleFinder cycles(catalogue);
    for (const auto& [key, manifest] : catalogue.manifests) {
        for (const auto* set : sets_of(manifest)) KEEL_TRY(cycles.visit(manifest, *set));
    }
    return {};
}

// The permissions a capability reaches, in order of first appearance.
class Reach {
public:
    explicit Reach(const Catalogue& catalogue) : catalogue_(catalogue) {}

    void visit(const Target& target) {
        // Keyed by qualified id for both sets and permissions, so a shared set is walked once and
        // a permission reached by several paths is kept at its first position.
        if (!expanded_.insert(target.qualified_id()).second) return;
        if (target.permission) {
            reached_.push_back(target);
            return;
        }
        for (const auto& reference : target.set->permissions) {
            // Resolved against the set's own manifest, so bare references inside a set refer to
            // entries of that manifest.
            visit(*resolve(catalogue_, target.manifest, reference));  // checked by build_catalogue
        }
    }
    [[nodiscard]] const std::vector<Target>& reached() const { return reached_; }

private:
    const Catalogue& catalogue_;
    std::set<std::string> expanded_;
    std::vector<Target> reached_;
};

void add_entry(OrderedMap<std::vector<CommandEntry>>& table, const std::string& command, const CommandEntry& entry) {
    auto& row = table[command];
    // An entry equal to one already in the row is dropped; the row keeps first-seen order.
    if (std::find(row.begin(), row.end(), entry) == row.end()) row.push_back(entry);
}

// Group commands are called as "plugin:{group}|{command}"; the shell's own
// groups have their manifests under "core:".
std::string command_prefix(std::string_view manifest_key) {
    // "core:app" gives "plugin:app|"; "opener" gives "plugin:opener|".
    if (manifest_key.starts_with("core:")) manifest_key.remove_prefix(5);
    return "plugin:" + std::string(manifest_key) + "|";
}

void append(std::vector<ScopeValue>& to, const std::optional<std::vector<ScopeValue>>& values) {
    if (values) to.insert(to.end(), values->begin(), values->end());
}

// A permission's scope entries belong to the commands it names; a permission
// that names no command scopes its whole group.
void add_grants(ResolvedAccess& access, const Target& target, CommandEntry entry) {
    const Permission& permission = *target.permission;
    if (permission.scope_allow || permission.scope_deny) {
        ResolvedScope* scope = nullptr;
        // A scope-only permission adds its entries to its manifest's group scope, which all such
        // permissions of that manifest share.
        if (permission.allow.empty() && permission.deny.empty()) {
            scope = &access.group_scopes[target.manifest->key];
        } else {
            // Otherwise a new command scope is made, numbered by how many exist before it. Only
            // this permission's copy of the entry carries that id into its rows.
            entry.scope_id = access.command_scopes.size();
            scope = &access.command_scopes[*entry.scope_id];
        }
        append(scope->allow, permission.scope_allow);
        append(scope->deny, permission.scope_deny);
    }
    const auto prefix = command_prefix(target.manifest->key);
    for (const auto& command : permission.allow) add_entry(access.allowed, prefix + command, entry);
    for (const auto& command : permission.deny) add_entry(access.denied, prefix + command, entry);
}

}  // namespace

Result<Catalogue> build_catalogue(std::vector<ManifestFile> files) {
    Catalogue catalogue;
    for (auto& file : files) {
        const auto key = file.manifest.key;
        // A second manifest with the same key is refused, and the error names both files.
        if (const auto earlier = catalogue.files.find(key); earlier != catalogue.files.end()) {
            return make_error(file.path + ": manifest \"" + key + "\" is already defined in " + earlier->second);
        }
        // Each key's file is kept so later errors can name the file.
        catalogue.files.emplace(key, file.path);
        catalogue.manifests.emplace(key, std::move(file.manifest));
    }
    KEEL_TRY(check_references(catalogue));
    return catalogue;
}

Result<ResolvedAccess> expand(const Catalogue& catalogue, const std::vector<CapabilityFile>& capabilities) {
    ResolvedAccess access;
    for (const auto& capability : capabilities) {
        // A new Reach for each capability, so permissions are made unique within a capability;
        // across capabilities, add_entry drops identical entries.
        Reach reach(catalogue);
        for (const auto& reference : capability.permissions) {
            const auto target = resolve(catalogue, nullptr, reference);
            // Capabilities resolve with no current manifest, so an unqualified or unknown
            // reference fails here.
            if (!target) return make_error(capability.path + ": unknown reference \"" + reference + "\"");
            reach.visit(*target);
        }
        // Every grant of this capability shares the capability's window and web view patterns and
        // starts with no scope id.
        const CommandEntry entry{true, {}, capability.windows, capability.webviews, std::nullopt};
        for (const auto& target : reach.reached()) add_grants(access, target, entry);
    }
    return access;
}

}  // namespace keel::access_gen
