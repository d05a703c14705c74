/*
 * Adjusts a configured content-security policy for one HTML page. compose_csp parses the policy
 * into directives and handles script-src, then style-src. For each one it allows, it fills that
 * kind's nonce placeholders in the page and adds 'self', the nonces and the matching hashes to the
 * directive. The edited directives are then rendered back into a header value.
 */
#include "assets/csp_compose.h"

#include <algorithm>

#include "assets/csp_policy.h"

namespace keel {

namespace {

// A bool alternative forbids every directive when true; a list forbids only the directives it
// names.
bool may_modify(const CspModification& modification, std::string_view directive) {
    if (const auto* disabled = std::get_if<bool>(&modification)) return !*disabled;
    const auto& frozen = std::get<std::vector<std::string>>(modification);
    return std::find(frozen.begin(), frozen.end(), directive) == frozen.end();
}

struct ElementKind {
    std::string_view directive;
    std::string_view placeholder;
    CspHash::Kind hash_kind;
};

constexpr ElementKind scripts{"script-src", script_nonce_placeholder, CspHash::Kind::script};
constexpr ElementKind styles{"style-src", style_nonce_placeholder, CspHash::Kind::style};

Result<void> allow_elements(const ElementKind& kind, std::string& html, CspDirectives& directives,
                            std::span<const CspHash> hashes, const NonceSource& nonces) {
    auto used = replace_nonce_placeholders(html, kind.placeholder, nonces);
    if (!used) return used.error();
    const bool any_hash =
        std::any_of(hashes.begin(), hashes.end(), [&kind](const CspHash& hash) { return hash.kind == kind.hash_kind; });
    // With nothing to allow, the directive stays exactly as configured.
    if (used->empty() && !any_hash) return {};

    CspSources& sources = csp_directive(directives, kind.directive).sources;
    // 'self' is added only when it is missing, so a configured 'self' is not doubled. An absent
    // directive is first created empty by csp_directive.
    if (!has_self_source(sources)) add_csp_source(sources, "'self'");
    for (const std::uint64_t nonce : *used) add_csp_source(sources, "'nonce-" + std::to_string(nonce) + "'");
    for (const CspHash& hash : hashes) {
        if (hash.kind == kind.hash_kind) add_csp_source(sources, hash.source);
    }
    return {};
}

}  // namespace

Result<ComposedPage> compose_csp(std::string html, const CspPolicy& policy, std::span<const CspHash> hashes,
                                 const CspModification& modification, const NonceSource& nonces) {
    CspDirectives directives = csp_directives(policy);
    for (const ElementKind* kind : {&scripts, &styles}) {
        if (!may_modify(modification, kind->directive)) continue;
        // A failed nonce stops composing, even if script placeholders in the local copy of the
        // page are already filled.
        KEEL_TRY(allow_elements(*kind, html, directives, hashes, nonces));
    }
    return ComposedPage{std::move(html), render_csp(directives)};
}

}  // namespace keel
