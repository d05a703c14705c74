/*
 * Tests read_window_entry, which turns the JSON text of one window entry into a WindowEntry or an
 * error message. Accepted cases are checked against a default WindowEntry edited by a per-case
 * lambda, so any field the reader sets beyond that edit breaks equality. Rejected cases only
 * require a fragment of the message. Further tests check that non-finite numbers from
 * read_window_entry_value are refused, and that hostile keys and text give short error messages
 * that are valid UTF-8.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>

#include <keel/config.h>

namespace keel {
namespace {

// A label alone must leave every other field at its default: the app path index.html, 800 by 600,
// no position, shown, focused, resizable and decorated.
TEST(WindowEntryReader, OnlyALabelGivesTheDefaults) {
    auto entry = read_window_entry(R"({"label": "settings"})");
    ASSERT_TRUE(entry.ok()) << entry.message();
    EXPECT_EQ(entry->label, "settings");
    EXPECT_TRUE(entry->create);
    EXPECT_EQ(entry->url, PageAddress::app_path("index.html"));
    EXPECT_EQ(entry->width, 800);
    EXPECT_EQ(entry->height, 600);
    EXPECT_FALSE(entry->x.has_value());
    EXPECT_FALSE(entry->y.has_value());
    EXPECT_TRUE(entry->visible);
    EXPECT_TRUE(entry->focus);
    EXPECT_TRUE(entry->resizable);
    EXPECT_TRUE(entry->decorations);
    EXPECT_FALSE(entry->user_agent.has_value());
    EXPECT_FALSE(entry->theme.has_value());
    EXPECT_EQ(entry->title_bar_style, TitleBarStyle::visible);
    EXPECT_EQ(entry->scroll_bar_style, ScrollBarStyle::default_style);
}

// The lambda turns a default WindowEntry into the one the reader must produce.
struct Accepted {
    const char* json;
    // What the entry holds beyond the defaults.
    std::function<void(WindowEntry&)> expect;
};

TEST(WindowEntryReader, AcceptsEveryFormOfItsValues) {
    // The table shows which values are accepted. A relative url becomes an app path, an http or
    // https url becomes external with its host lower-cased, and any other scheme becomes a custom
    // scheme. Enum names match regardless of case, yet "unified" leaves the title bar at its
    // default and theme "x" gives light. Keys come in camelCase or kebab-case, and some in
    // snake_case. A proxy url gets its host lower-cased and a trailing slash.
    const Accepted cases[] = {
        {R"({"url": "index.html"})", [](WindowEntry&) {}},
        {R"({"url": "pages/settings.html?tab=1"})",
         [](WindowEntry& e) { e.url = PageAddress::app_path("pages/settings.html?tab=1"); }},
        {R"({"url": "https://App.MarlTide.com/dashboard"})",
         [](WindowEntry& e) { e.url = PageAddress::external("https://app.marltide.com/dashboard"); }},
        {R"({"url": "http://127.0.0.1:8080/"})",
         [](WindowEntry& e) { e.url = PageAddress::external("http://127.0.0.1:8080/"); }},
        {R"({"url": "keel://localhost/index.html"})",
         [](WindowEntry& e) { e.url = PageAddress::custom_scheme("keel://localhost/index.html"); }},
        {R"({"url": "mailto:someone@example.com"})",
         [](WindowEntry& e) { e.url = PageAddress::custom_scheme("mailto:someone@example.com"); }},
        {R"({"titleBarStyle": "Overlay"})", [](WindowEntry& e) { e.title_bar_style = TitleBarStyle::overlay; }},
        {R"({"title-bar-style": "TRANSPARENT"})",
         [](WindowEntry& e) { e.title_bar_style = TitleBarStyle::transparent; }},
        {R"({"titleBarStyle": "unified"})", [](WindowEntry&) {}},
        {R"({"theme": "DARK"})", [](WindowEntry& e) { e.theme = Theme::dark; }},
        {R"({"theme": "x"})", [](WindowEntry& e) { e.theme = Theme::light; }},
        {R"({"theme": null})", [](WindowEntry&) {}},
        {R"({"disable_input_accessory_view": true})", [](WindowEntry& e) { e.disable_input_accessory_view = true; }},
        {R"({"disable-input-accessory-view": true})", [](WindowEntry& e) { e.disable_input_accessory_view = true; }},
        {R"({"min-width": 900, "minHeight": 600.5, "maxWidth": null})",
         [](WindowEntry& e) {
             // One entry mixes kebab-case and camelCase keys. A null maxWidth leaves the field
             // unset, and 600.5 keeps its fraction.
             e.min_width = 900;
             e.min_height = 600.5;
         }},
        {R"({"x": 10})", [](WindowEntry& e) { e.x = 10; }},
        {R"({"userAgent": null, "devtools": false})", [](WindowEntry& e) { e.devtools = false; }},
        {R"({"preventOverflow": true})", [](WindowEntry& e) { e.prevent_overflow = PreventOverflow(true); }},
        {R"({"prevent-overflow": {"width": 10, "height": 20}})",
         [](WindowEntry& e) {
             // preventOverflow takes either a boolean or a width and height margin.
             e.prevent_overflow = PreventOverflow(Margin{10, 20});
         }},
        {R"({"backgroundColor": "#10203040"})",
         [](WindowEntry& e) {
             // Each hex pair is one channel, with the fourth as alpha: 0x10, 0x20, 0x30 and 0x40
             // give 16, 32, 48 and 64.
             e.background_color = Color{16, 32, 48, 64};
         }},
        {R"({"background-color": "#FFffFF"})",
         [](WindowEntry& e) {
             // Six digits in mixed case are read, and alpha defaults to 255.
             e.background_color = Color{255, 255, 255, 255};
         }},
        {R"({"backgroundColor": [1, 2, 3]})",
         [](WindowEntry& e) {
             // Three channels get an alpha of 255.
             e.background_color = Color{1, 2, 3, 255};
         }},
        {R"({"backgroundColor": [1, 2, 3, 0]})",
         [](WindowEntry& e) {
             // An explicit alpha of 0 is kept and does not fall back to 255.
             e.background_color = Color{1, 2, 3, 0};
         }},
        {R"({"dataStoreIdentifier": [0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,255]})",
         [](WindowEntry& e) {
             // Exactly sixteen items are needed, each within a byte, so 255 is the highest.
             e.data_store_identifier =
                 std::array<std::uint8_t, 16>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 255};
         }},
        {R"({"windowEffects": {"effects": ["blur"], "state": "active", "radius": 4, "color": [1, 2, 3]}})",
         [](WindowEntry& e) {
             // A three-channel colour here also gets alpha 255, and state and radius are taken as
             // given.
             e.window_effects = WindowEffects{{"blur"}, "active", 4.0, Color{1, 2, 3, 255}};
         }},
        {R"({"window-effects": {"effects": []}})", [](WindowEntry& e) { e.window_effects = WindowEffects{}; }},
        {R"({"trafficLightPosition": {"x": 10, "y": 12.5}})",
         [](WindowEntry& e) {
             e.traffic_light_position = Position{10, 12.5};
         }},
        {R"({"backgroundThrottling": "suspend"})",
         [](WindowEntry& e) { e.background_throttling = BackgroundThrottling::suspend; }},
        {R"({"scroll-bar-style": "fluentOverlay"})",
         [](WindowEntry& e) { e.scroll_bar_style = ScrollBarStyle::fluent_overlay; }},
        {R"({"proxyUrl": "http://Proxy.local:3128"})",
         [](WindowEntry& e) { e.proxy_url = "http://proxy.local:3128/"; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        auto entry = read_window_entry(c.json);
        ASSERT_TRUE(entry.ok()) << entry.message();
        // The expected entry starts from default construction, so the cases without a label also
        // rely on WindowEntry's default label.
        WindowEntry expected;
        c.expect(expected);
        EXPECT_TRUE(*entry == expected);
    }
}

// error only needs to appear somewhere in the message.
struct Rejected {
    const char* json;
    const char* error;  // a part of the error message
};

TEST(WindowEntryReader, RejectsTheWholeEntryWithAnErrorNamingTheFault) {
    // The cases fix the rules for refusal. Text that fails to parse, including 1e400, is reported
    // as invalid JSON. A key given twice, or given again under an alias, is refused. Null is
    // refused for title and titleBarStyle but not for theme. backgroundThrottling matches case
    // exactly, unlike theme. A preventOverflow width must not be negative or fractional, and
    // 4294967296, one past the largest 32-bit unsigned value, is refused.
    const Rejected cases[] = {
        // Not a map.
        {R"([])", "a window entry must be an object, found an array"},
        {R"("main")", "a window entry must be an object, found a string"},
        {R"(null)", "a window entry must be an object, found null"},
        {R"({"label": })", "invalid JSON"},
        {R"({} {})", "invalid JSON"},
        // Keys: exact, known, once.
        {R"({"lable": "main"})", "unknown key `lable` in window entry"},
        {R"({"Width": 800})", "unknown key `Width`"},
        {R"({"": 1})", "unknown key ``"},
        {R"({"min_width": 1})", "unknown key `min_width`"},
        {R"({"label": "a", "label": "b"})", "key `label` is given more than once"},
        {R"({"minWidth": 1, "min-width": 2})", "key `minWidth` repeats `min-width`"},
        {R"({"disable-input-accessory-view": true, "disable_input_accessory_view": false})", "repeats"},
        {R"({"preventOverflow": {"width": 1, "width": 2, "height": 3}})", "key `width` is given more than once"},
        // Types.
        {R"({"width": "800"})", "invalid type for `width`: expected a number, found a string"},
        {R"({"width": 1e400})", "invalid JSON"},
        {R"({"visible": 1})", "invalid type for `visible`: expected a boolean, found a number"},
        {R"({"title": null})", "invalid type for `title`: expected a string, found null"},
        {R"({"min-height": true})", "invalid type for `min-height`: expected a number, found a boolean"},
        {R"({"url": 5})", "invalid value for `url`: the data matches no form of page address"},
        {R"({"url": null})", "the data matches no form of page address"},
        {R"({"theme": true})", "invalid type for `theme`"},
        {R"({"titleBarStyle": null})", "invalid type for `titleBarStyle`"},
        {R"({"devtools": "yes"})", "invalid type for `devtools`"},
        // Compound values.
        {R"({"preventOverflow": {"width": -1, "height": 0}})", "invalid value for `preventOverflow.width`"},
        {R"({"preventOverflow": {"width": 1.5, "height": 0}})", "invalid value for `preventOverflow.width`"},
        {R"({"preventOverflow": {"width": 4294967296, "height": 0}})", "invalid value for `preventOverflow.width`"},
        {R"({"preventOverflow": {"width": 1}})", "missing key `height` in `preventOverflow`"},
        {R"({"preventOverflow": {"width": 1, "height": 2, "depth": 3}})", "unknown key `depth` in `preventOverflow`"},
        {R"({"preventOverflow": "yes"})", "invalid type for `preventOverflow`"},
        {R"({"backgroundColor": "#12345"})", "invalid value for `backgroundColor`"},
        {R"({"backgroundColor": "#gg0000"})", "invalid value for `backgroundColor`"},
        {R"({"backgroundColor": "red"})", "invalid value for `backgroundColor`"},
        {R"({"backgroundColor": [1, 2]})", "expected 3 or 4 colour channels, found 2"},
        {R"({"backgroundColor": [1, 2, 256]})", "invalid value for `backgroundColor[2]`"},
        {R"({"dataStoreIdentifier": [1,2,3,4,5,6,7,8,9,10,11,12,13,14,15]})", "found 15 items"},
        {R"({"dataStoreIdentifier": [0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,300]})", "`dataStoreIdentifier[15]`"},
        {R"({"backgroundThrottling": "Suspend"})", R"(expected one of "disabled", "suspend", "throttle")"},
        {R"({"scrollBarStyle": "overlay"})", "invalid value for `scrollBarStyle`"},
        {R"({"proxyUrl": "/proxy/local"})", "invalid value for `proxyUrl`: expected an absolute URL"},
        {R"({"trafficLightPosition": {"x": 1}})", "missing key `y` in `trafficLightPosition`"},
        {R"({"windowEffects": {"radius": 3}})", "missing key `effects` in `windowEffects`"},
        {R"({"windowEffects": {"effects": [1]}})", "invalid type for `windowEffects.effects[0]`"},
        {R"({"windowEffects": {"effects": [], "state": "bogus"}})", "invalid value for `windowEffects.state`"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        auto entry = read_window_entry(c.json);
        ASSERT_FALSE(entry.ok());
        // find returning npos means the fragment is absent, and the full message is printed.
        EXPECT_NE(entry.message().find(c.error), std::string::npos) << entry.message();
    }
}

TEST(WindowEntryReader, RefusesNumbersThatAreNotFinite) {
    // Text cannot carry them, but a value built by the shell can.
    auto entry = read_window_entry_value(Json{{"width", std::numeric_limits<double>::infinity()}});
    // Infinity cannot come from text, since 1e400 is already refused as invalid JSON, so it is
    // built directly as a Json value.
    ASSERT_FALSE(entry.ok());
    EXPECT_EQ(entry.message(), "invalid value for `width`: expected a finite number, found a number out of range");
}

TEST(WindowEntryReader, QuotesHostileKeysShortAndPrintable) {
    const std::string long_key(500, 'k');
    // A 500-character key and a key with a control character must still give a message under 200
    // bytes, so a long key cannot be quoted in full.
    auto entry = read_window_entry("{\"" + long_key + "\": 1, \"bad\\u0001\": 2}");
    ASSERT_FALSE(entry.ok());
    EXPECT_LT(entry.message().size(), 200U) << entry.message();

    auto control = read_window_entry(R"({"a\u0007b": 1})");
    ASSERT_FALSE(control.ok());
    EXPECT_NE(control.message().find(R"(`a\u0007b`)"), std::string::npos) << control.message();
}

TEST(WindowEntryReader, HostileTextGivesAnErrorThatIsValidText) {
    const std::string deep_array = std::string(100000, '[') + std::string(100000, ']');
    std::string deep_object;
    // This builds 20000 nested objects, each with the key "parent", closed by a 1 and 20000
    // braces.
    for (int i = 0; i < 20000; ++i) deep_object += R"({"parent":)";
    deep_object += "1" + std::string(20000, '}');
    // The inputs are very deep nesting, invalid UTF-8 in a value and in a key, and an unterminated
    // string of 10000 characters ending in an invalid byte. Each must fail with a message below
    // 300 bytes.
    const std::string cases[] = {
        deep_array,
        deep_object,
        "{\"label\": \"\xff\xfe\"}",
        "{\"\xc3\": 1}",
        "{\"title\": \"" + std::string(10000, 'x') + "\xff",
    };
    for (const std::string& text : cases) {
        auto entry = read_window_entry(text);
        ASSERT_FALSE(entry.ok());
        // Strict serialisation throws on invalid UTF-8.
        EXPECT_NO_THROW((void)Json(entry.message()).dump()) << entry.message();
        EXPECT_LT(entry.message().size(), 300U);
    }
}

}  // namespace
}  // namespace keel
