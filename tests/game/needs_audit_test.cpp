// The needs audit itself: a behaviour that looks up a name, a child, a tag and a part of
// that child is covered by its needs, and each need taken away is reported. The audit of every game type over
// all the tests of this program runs after the last test.
#include "tests/game/needs_audit.h"

#include "tests/game/game_world.h"

namespace {

using namespace gametest;

const auto* const kAudit = testing::AddGlobalTestEnvironment(new NeedsAuditEnvironment);

class AuditProbe : public eng::Behaviour {
public:
    void start() override {
        find("Particles")->child(1)->compareTag("spark");
        find("Particles")->child(1)->collider();
    }
};

struct Removed {
    const char* what;
    std::vector<eng::Need> needs;
    std::vector<std::string> faults;
    friend void PrintTo(const Removed& r, std::ostream* os) { *os << r.what; }
};

eng::Need particles(int children, std::string tag, std::string childrenHave = "collider") {
    eng::Need n;
    n.object = "Particles";
    n.children = children;
    n.childrenTag = std::move(tag);
    n.childrenHave = std::move(childrenHave);
    return n;
}

class NeedsAuditFixture : public testing::TestWithParam<Removed> {};

TEST_P(NeedsAuditFixture, ReportsEachLookupItsTypeDoesNotDeclare) {
    static bool registered = false;
    if (!registered) eng::Registry::global().add<AuditProbe>("AuditProbe");
    registered = true;
    GameWorld w(kFixtures);
    ASSERT_TRUE(w.world->loadSceneNow("Tools"));
    w.obj("Done")->addBehaviour("AuditProbe");
    w.drive->frames(1);

    std::vector<std::string> expected;
    for (const std::string& f : GetParam().faults) expected.push_back("AuditProbe " + f + " but does not declare it");
    EXPECT_EQ(NeedsAudit::global().undeclared({{"AuditProbe", GetParam().needs}}), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Needs, NeedsAuditFixture,
    testing::Values(Removed{"nothing", {particles(2, "spark")}, {}},
                    Removed{"the object",
                            {},
                            {"looked up \"Particles\"", "looked up child 1 of \"Particles\"", "compared the tag \"spark\"",
                             "reached the collider of \"P1\""}},
                    Removed{"a child", {particles(1, "spark")}, {"looked up child 1 of \"Particles\""}},
                    Removed{"the tag", {particles(2, "")}, {"compared the tag \"spark\""}},
                    Removed{"the part", {particles(2, "spark", "")}, {"reached the collider of \"P1\""}}),
    [](const auto& info) {
        std::string n = info.param.what;
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

}  // namespace
