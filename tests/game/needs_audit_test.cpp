// The needs audit itself: a behaviour that looks up a name, a child and a tag is covered
// by its needs, and each need taken away is reported. The audit of every game type over
// all the tests of this program runs after the last test.
#include "tests/game/needs_audit.h"

#include "tests/game/game_world.h"

namespace {

using namespace gametest;

const auto* const kAudit = testing::AddGlobalTestEnvironment(new NeedsAuditEnvironment);

class AuditProbe : public eng::Behaviour {
public:
    void start() override { find("Dents")->child(1)->compareTag("dent"); }
};

struct Removed {
    const char* what;
    std::vector<eng::Need> needs;
    std::vector<std::string> faults;
};

eng::Need dents(int children, std::string tag) {
    eng::Need n;
    n.object = "Dents";
    n.children = children;
    n.childrenTag = std::move(tag);
    return n;
}

class NeedsAuditFixture : public testing::TestWithParam<Removed> {};

TEST_P(NeedsAuditFixture, ReportsEachLookupItsTypeDoesNotDeclare) {
    static bool registered = false;
    if (!registered) eng::Registry::global().add<AuditProbe>("AuditProbe");
    registered = true;
    GameWorld w(kFixtures);
    ASSERT_TRUE(w.world->loadSceneNow("Template"));
    w.obj("Controller")->addBehaviour("AuditProbe");
    w.drive->frames(1);

    std::vector<std::string> expected;
    for (const std::string& f : GetParam().faults) expected.push_back("AuditProbe " + f + " but does not declare it");
    EXPECT_EQ(NeedsAudit::global().undeclared({{"AuditProbe", GetParam().needs}}), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Needs, NeedsAuditFixture,
    testing::Values(Removed{"nothing", {dents(2, "dent")}, {}},
                    Removed{"the object",
                            {},
                            {"looked up \"Dents\"", "looked up child 1 of \"Dents\"", "compared the tag \"dent\""}},
                    Removed{"a child", {dents(1, "dent")}, {"looked up child 1 of \"Dents\""}},
                    Removed{"the tag", {dents(2, "")}, {"compared the tag \"dent\""}}),
    [](const auto& info) {
        std::string n = info.param.what;
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

}  // namespace
