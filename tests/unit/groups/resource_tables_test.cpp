/*
 * Tests ResourceTables, which holds shared resources in three scopes: the whole app, a window
 * label and a web view label. A lookup goes through a ResourceCaller, which sees only its own web
 * view, its own window and the app. The tests check lookup, kind checks through get, closing, bulk
 * release and its order, and destructors that call back into the tables. Logged resources write
 * their name into a shared log when destroyed, so a test can tell exactly when the last owner let
 * go.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <keel/resources.h>

namespace keel {
namespace {

using Log = std::shared_ptr<std::vector<std::string>>;

// Records its name when dropped.
class Logged : public Resource {
public:
    // The log is shared, so it stays alive after the tables and the resource are gone.
    Logged(std::string name, Log log) : name_(std::move(name)), log_(std::move(log)) {}
    // The order of names in the log is the order in which the resources were destroyed.
    ~Logged() override { log_->push_back(name_); }

private:
    std::string name_;
    Log log_;
};

// A second resource kind that lets get<T> be checked against a mismatched type.
class Other final : public Resource {};

class ResourceTablesTest : public ::testing::Test {
protected:
    // Returns the resource as its base type, the form the tables store.
    std::shared_ptr<Resource> logged(std::string name) { return std::make_shared<Logged>(std::move(name), log); }

    Log log = std::make_shared<std::vector<std::string>>();
    // This is declared after log, so the tables are destroyed first and any resource they still
    // hold logs into a live vector.
    ResourceTables tables;
    // The first label is the caller's web view and the second its window. other_view shares
    // neither with main_view, so only app resources are common to both.
    const ResourceCaller main_view{"main", "main"};
    const ResourceCaller other_view{"other", "second"};
};

// Ids come back distinct across all three scopes and are never zero, so a rid alone names one
// resource.
TEST_F(ResourceTablesTest, RidsAreDistinctAndNeverZero) {
    const ResourceId a = tables.add_to_app(logged("a"));
    const ResourceId b = tables.add_to_window("main", logged("b"));
    const ResourceId c = tables.add_to_webview("main", logged("c"));
    EXPECT_NE(a, 0u);
    EXPECT_NE(a, b);
    EXPECT_NE(b, c);
    EXPECT_NE(a, c);
}

TEST_F(ResourceTablesTest, CallerSeesItsWebviewItsWindowAndTheApp) {
    const ResourceId own = tables.add_to_webview("main", logged("own"));
    const ResourceId window = tables.add_to_window("main", logged("window"));
    const ResourceId app = tables.add_to_app(logged("app"));

    // main_view reaches its own web view's resource, its own window's resource and the app's.
    for (const ResourceId rid : {own, window, app}) EXPECT_TRUE(tables.find(main_view, rid).ok()) << rid;
    // Another web view in another window reaches only the application's.
    EXPECT_EQ(tables.find(other_view, own).message(), "resource id " + std::to_string(own) + " not found");
    EXPECT_FALSE(tables.find(other_view, window).ok());
    EXPECT_TRUE(tables.find(other_view, app).ok());
}

TEST_F(ResourceTablesTest, GetChecksTheKind) {
    const ResourceId rid = tables.add_to_webview("main", std::make_shared<Other>());
    // get checks the resource's concrete type. A wrong type gives its own message, different from
    // the not-found one.
    EXPECT_TRUE(tables.get<Other>(main_view, rid).ok());
    const auto wrong = tables.get<Logged>(main_view, rid);
    ASSERT_FALSE(wrong.ok());
    EXPECT_EQ(wrong.message(), "resource id " + std::to_string(rid) + " is not of the expected kind");
}

TEST_F(ResourceTablesTest, CloseDropsOnlyFromTheCallersTables) {
    const ResourceId own = tables.add_to_webview("main", logged("own"));
    const ResourceId app = tables.add_to_app(logged("app"));

    // A refused close destroys nothing; the log stays empty.
    EXPECT_EQ(tables.close(other_view, own).message(), "resource id " + std::to_string(own) + " not found");
    EXPECT_TRUE(log->empty());

    EXPECT_TRUE(tables.close(main_view, own).ok());
    EXPECT_EQ(*log, std::vector<std::string>{"own"});
    EXPECT_FALSE(tables.find(main_view, own).ok());
    // The entry is gone after the first close, so a second close of the same id fails.
    EXPECT_FALSE(tables.close(main_view, own).ok());  // closed once only

    // App resources are visible to every caller, so any caller can close them.
    EXPECT_TRUE(tables.close(other_view, app).ok());
    EXPECT_EQ(*log, (std::vector<std::string>{"own", "app"}));
}

TEST_F(ResourceTablesTest, HeldResourceOutlivesClose) {
    const ResourceId rid = tables.add_to_webview("main", logged("held"));
    // find hands back a shared owner, so a close only removes the tables' reference to the
    // resource.
    auto held = tables.find(main_view, rid);
    ASSERT_TRUE(held.ok());
    EXPECT_TRUE(tables.close(main_view, rid).ok());
    EXPECT_TRUE(log->empty());
    // Overwriting the result drops the last owner, and only then does the destructor run and log.
    held = make_error("released");
    EXPECT_EQ(*log, std::vector<std::string>{"held"});
}

// App resources go first, in the order they were added, then windows, then web views. Web views
// are released by label order, "a-view" before "b-view", even though "b-view" was added first;
// within one label the order of adding is kept.
TEST_F(ResourceTablesTest, ReleaseAllGoesAppThenWindowsThenWebviews) {
    // Added in the opposite order to the release.
    tables.add_to_webview("b-view", logged("view b"));
    tables.add_to_webview("a-view", logged("view a 1"));
    tables.add_to_webview("a-view", logged("view a 2"));
    tables.add_to_window("main", logged("window main"));
    tables.add_to_app(logged("app 1"));
    tables.add_to_app(logged("app 2"));

    tables.release_all();
    EXPECT_EQ(*log, (std::vector<std::string>{"app 1", "app 2", "window main", "view a 1", "view a 2", "view b"}));
    // After release_all nothing is left to close.
    EXPECT_FALSE(tables.close(ResourceCaller{"a-view", "main"}, 1).ok());
}

TEST_F(ResourceTablesTest, ReleaseOneWebviewOrWindow) {
    const ResourceId kept = tables.add_to_webview("other", logged("other view"));
    tables.add_to_webview("main", logged("main view"));
    tables.add_to_window("main", logged("main window"));
    tables.release_webview("main");
    tables.release_window("main");
    // Releasing a label that has no table is a no-op and not an error.
    tables.release_window("absent");
    EXPECT_EQ(*log, (std::vector<std::string>{"main view", "main window"}));
    // Releasing one label leaves the resources under other labels in place.
    EXPECT_TRUE(tables.find(other_view, kept).ok());
}

// A resource that uses the tables while it is dropped, as a menu that
// closes its items would: dropping must happen outside the tables' lock.
class Reentrant final : public Resource {
public:
    // Keeps a reference to the tables, so the tables must outlive this resource.
    Reentrant(ResourceTables& tables, ResourceId child) : tables_(tables), child_(child) {}
    // Closes another resource while being destroyed. The result is discarded because a destructor
    // cannot report it.
    ~Reentrant() override { (void)tables_.close({"main", "main"}, child_); }

private:
    ResourceTables& tables_;
    ResourceId child_;
};

// Reentrant does not log, so the log shows only the child that its destructor closed.
TEST_F(ResourceTablesTest, DestructorsMayUseTheTables) {
    const ResourceId child = tables.add_to_webview("main", logged("child"));
    const ResourceId parent = tables.add_to_app(std::make_shared<Reentrant>(tables, child));
    EXPECT_TRUE(tables.close(main_view, parent).ok());
    EXPECT_EQ(*log, std::vector<std::string>{"child"});

    const ResourceId child2 = tables.add_to_webview("main", logged("child 2"));
    tables.add_to_app(std::make_shared<Reentrant>(tables, child2));
    // Apps are released before web views, so the parent's destructor finds child 2 still in the
    // main web view's table and closes it, and the log gains "child 2".
    tables.release_all();
    EXPECT_EQ(*log, (std::vector<std::string>{"child", "child 2"}));
}

}  // namespace
}  // namespace keel
