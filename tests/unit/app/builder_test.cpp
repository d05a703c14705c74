/*
 * Tests keel::Builder: what a freshly created builder holds, how add_group treats a repeated group
 * name, and that set_command_handler keeps only the latest handler. TaggedGroup is a CommandGroup
 * whose handle always declines, and it carries an integer tag so two groups with the same name can
 * be told apart.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <keel/app.h>
#include <keel/menu.h>

namespace keel {
namespace {

class TaggedGroup final : public CommandGroup {
public:
    TaggedGroup(std::string name, int tag) : CommandGroup(std::move(name)), tag_(tag) {}
    bool handle(CallRecord& /*call*/) override { return false; }
    [[nodiscard]] int tag() const { return tag_; }

private:
    int tag_;
};

// The reference dynamic_cast throws std::bad_cast for any group that is not a TaggedGroup, so this
// is only used on builders filled with TaggedGroups.
std::vector<std::pair<std::string, int>> names_and_tags(const Builder& builder) {
    std::vector<std::pair<std::string, int>> out;
    for (const auto& group : builder.groups()) {
        out.emplace_back(group->name(), dynamic_cast<const TaggedGroup&>(*group).tag());
    }
    return out;
}

Builder make_builder() {
    auto builder = Builder::create();
    EXPECT_TRUE(builder.ok()) << builder.message();
    return std::move(builder).value();
}

TEST(Builder, StartsWithAKeyTheDefaultMenuAndNothingElse) {
    const Builder first = make_builder();
    const Builder second = make_builder();
    // Two builders get different 20-character bridge keys, so each builder makes its own.
    EXPECT_EQ(first.bridge_key().size(), 20U);
    EXPECT_NE(first.bridge_key(), second.bridge_key());
    EXPECT_TRUE(first.default_menu());
    EXPECT_FALSE(first.menu_source());
    EXPECT_FALSE(first.command_handler());
    EXPECT_TRUE(first.groups().empty());
}

TEST(Builder, AGroupAddedAgainKeepsOnlyTheLaterOneAtTheEnd) {
    Builder builder = make_builder();
    builder.add_group(std::make_unique<TaggedGroup>("opener", 1))
        .add_group(std::make_unique<TaggedGroup>("greeter", 2))
        .add_group(std::make_unique<TaggedGroup>("opener", 3));
    // Re-adding "opener" drops the first one and appends the new one at the end, so the order is
    // greeter, then opener with tag 3.
    const std::vector<std::pair<std::string, int>> expected{{"greeter", 2}, {"opener", 3}};
    EXPECT_EQ(names_and_tags(builder), expected);
}

TEST(Builder, InstallingACommandHandlerReplacesThePreviousOne) {
    Builder builder = make_builder();
    std::vector<int> calls;
    builder.set_command_handler([&](CallRecord&) {
        calls.push_back(1);
        return true;
    });
    builder.set_command_handler([&](CallRecord&) {
        calls.push_back(2);
        return false;
    });
    CallRecord call;
    // The call returns false, and only the second handler recorded anything, so the first was
    // replaced rather than chained.
    EXPECT_FALSE(builder.command_handler()(call));
    EXPECT_EQ(calls, std::vector<int>{2});
}

}  // namespace
}  // namespace keel
