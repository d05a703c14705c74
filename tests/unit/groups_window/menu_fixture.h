#pragma once

// A menu group set up on the fake shell, with helpers that make calls from
// the page in `main` and read their answers.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "channel/channel_data_queue.h"
#include "event/event_bus.h"
#include "fake_shell.h"
#include "menu/menu_group.h"

namespace keel::testing {

class MenuGroupTest : public ::testing::Test {
protected:
    MenuGroupTest() {
        host.windows.windows["main"] = WindowSnapshot{};
        host.windows.windows["second"] = WindowSnapshot{};
        host.windows.app_name = "MarlTide";
        host.app_context.package.name = "MarlTide";
        host.app_context.package.version = Version{0, 1, 0, "", ""};
        MenuGroupOptions options;
        options.channels = std::make_shared<ChannelDataQueue>();
        // Icons are image rids here: rid n is an n x 1 image.
        options.images = [](const Json& image, const CallRecord&, const ResourceTables&) -> Result<Image> {
            if (!image.is_number_integer() || image.get<std::int64_t>() <= 0) return make_error("not an image");
            const auto width = image.get<std::uint32_t>();
            return Image::owned(std::vector<std::uint8_t>(std::size_t{width} * 4, 0xFF), width, 1);
        };
        group = std::make_unique<MenuGroup>(events, std::move(options));
        EXPECT_TRUE(group->setup(host, Json()).ok());
    }

    Reply ask(const std::string& command, Json payload) {
        ReplyLog log;
        CallRecord call = call_from_main(command, std::move(payload), log);
        EXPECT_TRUE(group->handle(call)) << command;
        return log.only();
    }
    Json ok(const std::string& command, Json payload) {
        const Reply reply = ask(command, payload);
        EXPECT_TRUE(reply.is_ok()) << command << " " << payload.dump() << ": " << reply.json_text();
        return Json::parse(reply.json_text());
    }
    std::string fail(const std::string& command, Json payload) {
        const Reply reply = ask(command, payload);
        EXPECT_FALSE(reply.is_ok()) << command << " " << payload.dump();
        return Json::parse(reply.json_text()).get<std::string>();
    }
    // The rid of a new item of the kind.
    std::uint32_t make(const std::string& kind, Json options = Json::object()) {
        return ok("new", {{"kind", kind}, {"options", std::move(options)}})[0].get<std::uint32_t>();
    }

    ShellHost host;
    std::shared_ptr<EventBus> events = std::make_shared<EventBus>(host);
    std::unique_ptr<MenuGroup> group;
};

}  // namespace keel::testing
