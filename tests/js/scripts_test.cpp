/*
 * Checks the page scripts the shell injects. Template scripts must have their placeholder replaced
 * by the given values, written as JSON script literals that stay pure ASCII. The core wrapper must
 * add the prototype freeze only when asked. Every fixed script must start in strict mode with no
 * placeholder left.
 */
#include "js/scripts.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

// The placeholder a template script carries before its values are filled in; it must never remain
// in a rendered script.
constexpr std::string_view token = "__KEEL_TEMPLATE_ARGS__";

bool contains(std::string_view haystack, std::string_view needle) {
    return haystack.find(needle) != std::string_view::npos;
}

TEST(PageScripts, TransportTakesItsValuesAsTheOuterCallsArgument) {
    const std::string script = keel::js::transport_script("0123456789abcdefghij", "linux", "plugin:keel_channel|fetch");
    EXPECT_FALSE(contains(script, token));
    // The values arrive as one object literal passed to the outer call, with keys in byte-wise
    // order (channelFetch, key, os).
    EXPECT_TRUE(contains(
        script, R"()({"channelFetch":"plugin:keel_channel|fetch","key":"0123456789abcdefghij","os":"linux"}))"));
}

TEST(PageScripts, TemplateValuesBecomeSafeScriptLiterals) {
    struct Case {
        std::string value;
        std::string literal;
    };
    const Case cases[] = {
        {"a\"b\\c", R"("a\"b\\c")"},
        {"line\xE2\x80\xA8sep\xE2\x80\xA9", R"("line\u2028sep\u2029")"},  // line terminators in older engines
        {"caf\xC3\xA9", R"("caf\u00e9")"},
        {"bad\xFF", R"("bad\ufffd")"},  // not UTF-8: replaced, not thrown
        {"</script><!--", R"("</script><!--")"},
    };
    for (const auto& c : cases) {
        const std::string script = keel::js::metadata_script(c.value, "main");
        EXPECT_TRUE(contains(script, "({\"webview\":\"main\",\"window\":" + c.literal + "})")) << c.literal;
        for (const char ch : script) ASSERT_LT(static_cast<unsigned char>(ch), 0x80) << c.literal;
    }
}

TEST(PageScripts, CoreWrapperStartsWithThePrototypeFreezeOnlyWhenAsked) {
    const std::string plain = keel::js::core_wrapper_script(false);
    const std::string frozen = keel::js::core_wrapper_script(true);
    EXPECT_EQ(frozen, "\"use strict\";Object.freeze(Object.prototype);" + plain);
    EXPECT_FALSE(contains(plain, "Object.freeze(Object.prototype)"));
}

TEST(PageScripts, StaticScriptsAreEmbeddedStrictAndWithoutTemplateToken) {
    const std::string_view scripts[] = {
        keel::js::bootstrap_script(), keel::js::link_handler_script(), keel::js::zoom_script(),
        keel::js::page_api_script(),  keel::js::dialog_api_script(),   keel::js::opener_api_script(),
    };
    for (const auto script : scripts) {
        // 13 is the length of the "use strict"; prefix that each static script must begin with.
        EXPECT_EQ(script.substr(0, 13), "\"use strict\";");
        EXPECT_FALSE(contains(script, token));
    }
}

}  // namespace
