/*
 * Checks that a responder answers only once however many copies race to reply, that text replies
 * become JSON string literals with invalid UTF-8 replaced, and that header lookup ignores case.
 */
#include <keel/call.h>

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace keel {
namespace {

TEST(Responder, AnswersOnceAcrossCopiesAndThreads) {
    int delivered = 0;
    Responder responder([&](Reply) { ++delivered; });
    std::vector<std::thread> threads;
    for (int i = 0; i < 8; ++i) {
        // Each thread holds its own copy, but all copies share one answered state, so only one of
        // the eight rejections reaches the callback.
        threads.emplace_back([copy = responder] { copy.reject("late"); });
    }
    for (auto& t : threads) t.join();
    EXPECT_EQ(delivered, 1);
    EXPECT_TRUE(responder.answered());
    EXPECT_FALSE(responder.resolve(Json(1)));
}

TEST(Reply, TextBecomesJsonStringLiteral) {
    const Reply ok = Reply::ok_text("Hello, \"<b>\"!\n");
    EXPECT_TRUE(ok.is_ok());
    EXPECT_EQ(ok.json_text(), R"("Hello, \"<b>\"!\n")");
    const Reply err = Reply::error_text("plugin tray not found");
    EXPECT_FALSE(err.is_ok());
    EXPECT_EQ(err.json_text(), R"("plugin tray not found")");
    EXPECT_TRUE(Reply::ok_bytes({1, 2}).is_bytes());
}

TEST(Headers, LookupIgnoresCase) {
    Headers headers;
    headers.add("Keel-Callback", "12");
    headers.add("keel-callback", "13");
    // Both added names match case-insensitively, and the first one added wins.
    EXPECT_EQ(headers.get("KEEL-CALLBACK").value(), "12");
    EXPECT_FALSE(headers.get("Origin").has_value());
}

}  // namespace
}  // namespace keel

namespace keel {
namespace {

TEST(Reply, InvalidUtf8IsRepairedNotThrown) {
    // The stray 0xFF byte becomes EF BF BD, the UTF-8 form of U+FFFD.
    EXPECT_EQ(Reply::error_text("bad \xFF byte").json_text(), "\"bad \xEF\xBF\xBD byte\"");
}

}  // namespace
}  // namespace keel
