// Colliders (and the hint hand's pads and buttons) are found through an index that is made
// again only when the hierarchy changes: every kind of change must reach it, or a press
// lands on what is gone, or misses what was just made.
#include <gtest/gtest.h>

#include "engine/input/pointer_router.h"
#include "tests/engine/world_fixture.h"

namespace {

using namespace enginetest;

eng::GameObject* boxed(eng::World& w, const char* name, eng::GameObject* parent = nullptr) {
    eng::GameObject* o = w.createObject(name, parent);
    o->add<eng::BoxCollider>();
    return o;
}

std::string hitName(eng::World& w) {
    eng::BoxCollider* c = w.input().hit({0, 0, 0});
    return c ? c->gameObject()->name() : "";
}

TEST_F(WorldTest, TheColliderIndexFollowsEveryChangeOfTheHierarchy) {
    eng::GameObject* a = boxed(w, "A");
    eng::GameObject* shelf = w.createObject("Shelf");
    shelf->setActive(false);
    ASSERT_EQ(hitName(w), "A");  // the index is made here

    // A part attached to an object made before: the later one in the hierarchy wins a tie.
    eng::GameObject* b = w.createObject("B");
    EXPECT_EQ(hitName(w), "A");
    b->add<eng::BoxCollider>();
    EXPECT_EQ(hitName(w), "B");

    b->setParent(shelf);
    EXPECT_EQ(hitName(w), "A") << "moved under an inactive object";
    shelf->setActive(true);
    EXPECT_EQ(hitName(w), "B") << "its parent shown again (a flag, not a change of the index)";
    b->setParent(nullptr);
    EXPECT_EQ(hitName(w), "B") << "a root again, after the shelf";
    a->setParent(b);
    EXPECT_EQ(hitName(w), "A") << "now below B, so after it";
    a->setParent(shelf);
    EXPECT_EQ(hitName(w), "B") << "from one parent to another, before B";

    a->destroy();
    EXPECT_EQ(hitName(w), "B") << "destroyed, not yet freed";
    w.frame(kFrame);
    EXPECT_EQ(hitName(w), "B");
    b->destroy();
    w.frame(kFrame);
    EXPECT_EQ(hitName(w), "");
    // Made after the others were freed, perhaps in their memory.
    boxed(w, "C", shelf);
    EXPECT_EQ(hitName(w), "C");

    std::vector<eng::BoxCollider*> live;
    w.physics().liveBoxes(live);
    ASSERT_EQ(live.size(), 1u);
    eng::BoxCollider* box = live[0];
    box->setEnabled(false);
    w.physics().liveBoxes(live);
    EXPECT_TRUE(live.empty());
    box->setEnabled(true);
    w.physics().liveBoxes(live);
    EXPECT_EQ(live.size(), 1u) << "enabled again";
    shelf->setActive(false);
    w.physics().liveBoxes(live);
    EXPECT_TRUE(live.empty()) << "below an object turned off";
}

}  // namespace
