#pragma once

// A content-security policy as an editable list of directives.

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <keel/config.h>

namespace keel {

// A directive's sources: a list, or one text of space-separated sources.
using CspSources = std::variant<std::vector<std::string>, std::string>;

struct CspDirective {
    std::string name;
    CspSources sources;

    bool operator==(const CspDirective&) const = default;
};

// Directives in the order they were configured.
using CspDirectives = std::vector<CspDirective>;

// "a b c; d e" -> {a: [b, c], d: [e]}. Empty pieces and words are skipped;
// of repeated directives the first counts, as in browsers.
CspDirectives parse_csp_text(std::string_view text);

// A text policy is parsed; a map policy is taken directive by directive.
CspDirectives csp_directives(const CspPolicy& policy);

// The header value: "name source source; name source".
std::string render_csp(const CspDirectives& directives);

// The directive called `name`, appended with no sources when absent.
CspDirective& csp_directive(CspDirectives& directives, std::string_view name);

// Whether "'self'" is one of the sources.
bool has_self_source(const CspSources& sources);

// Appends a source: to a list as an element, to a text after a space.
void add_csp_source(CspSources& sources, std::string_view source);

}  // namespace keel
