#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/engine/world_fixture.h"

namespace {

using namespace enginetest;
using Errors = std::vector<std::string>;

// Cars/Car1..Car3, each with its own FrontsLight; only Car2 is active at first.
class LookupTest : public WorldTest {
protected:
    // The objects are made by the member initialisers below and by this body, parents first.
    // Switching off a car also hides its light from lookup.
    LookupTest() {
        for (int i = 1; i <= 3; ++i) {
            car[i] = w.createObject("Car" + std::to_string(i), cars);
            light[i] = w.createObject("FrontsLight", car[i]);
            if (i != 2) car[i]->setActive(false);
        }
    }
    eng::GameObject* cars = w.createObject("Cars");
    // Four slots so that the index equals the number in the name; slot 0 stays null.
    eng::GameObject* car[4] = {};
    eng::GameObject* light[4] = {};
};

TEST_F(LookupTest, FindsTheActiveObjectOfThatExactName) {
    EXPECT_EQ(w.find("Cars"), cars);
    EXPECT_EQ(w.find("Car2"), car[2]);
    // These three differ from a real name by case, by a missing last character and by a trailing
    // space, and none may match.
    EXPECT_EQ(w.tryFind("car2"), nullptr);
    EXPECT_EQ(w.tryFind("Car"), nullptr);
    EXPECT_EQ(w.tryFind("Car2 "), nullptr);
    EXPECT_EQ(w.find("FrontsLight"), light[2]) << "the active car's light";

    car[2]->setActive(false);
    car[3]->setActive(true);
    EXPECT_EQ(w.find("FrontsLight"), light[3]);
    EXPECT_EQ(w.tryFind("Car2"), nullptr) << "an inactive object is never found";

    cars->setActive(false);
    EXPECT_EQ(w.tryFind("FrontsLight"), nullptr) << "nor one below an inactive parent";
    EXPECT_EQ(w.tryFind("Cars"), nullptr);
}

TEST_F(LookupTest, ANameFollowsTheHierarchyAsItChanges) {
    EXPECT_EQ(w.find("FrontsLight"), light[2]);
    eng::GameObject* shelf = w.createObject("Shelf");
    // A second light under the same active car, placed after the first, so only the order decides
    // which one is found.
    eng::GameObject* spare = w.createObject("FrontsLight", car[2]);
    EXPECT_EQ(w.find("FrontsLight"), light[2]) << "the first in hierarchy order";
    // Shelf is a root made after Cars, so its children come later in the order than anything below
    // a car.
    light[2]->setParent(shelf);
    EXPECT_EQ(w.find("FrontsLight"), spare) << "the moved light now comes after the cars";
    EXPECT_EQ(w.find("Shelf/FrontsLight"), light[2]);
}

TEST_F(LookupTest, DestroyedObjectIsNotFoundInTheSameFrame) {
    // No frame follows, so the object still exists in memory, yet it and its child must already be
    // hidden from lookup.
    car[2]->destroy();
    EXPECT_EQ(w.tryFind("Car2"), nullptr);
    EXPECT_EQ(w.tryFind("FrontsLight"), nullptr);
}

TEST_F(LookupTest, PathLookupWalksActiveChildrenFromARoot) {
    // Makes Car3 reachable, so the failing path "Car3/FrontsLight" below fails only for not
    // starting at a root.
    car[3]->setActive(true);
    EXPECT_EQ(w.find("Cars/Car3"), car[3]);
    EXPECT_EQ(w.find("Cars/Car3/FrontsLight"), light[3]);
    EXPECT_EQ(w.tryFind("Cars/Car1"), nullptr) << "inactive on the way";
    EXPECT_EQ(w.tryFind("Cars/Car9"), nullptr);
    EXPECT_EQ(w.tryFind("Car3/FrontsLight"), nullptr) << "a path starts at a root";
    EXPECT_EQ(car[3]->path(), "Cars/Car3");
}

// A path is named by walking up, so a tree far deeper than any scene (which the loader
// refuses past 64 levels) still names its leaf without using the stack per level.
TEST_F(LookupTest, PathOfADeepObjectNamesEveryLevel) {
    eng::GameObject* o = cars;
    // Even steps have an empty name and odd ones "a", so the path begins "Cars", "Cars/",
    // "Cars//a". That makes 200000 slashes and 100000 letters after the root's name.
    for (int i = 0; i < 200000; ++i) o = w.createObject(i % 2 ? "a" : "", o);
    const std::string path = o->path();
    EXPECT_EQ(path.size(), std::string("Cars").size() + 200000 + 100000);
    EXPECT_TRUE(path.starts_with("Cars//a//a/"));
    EXPECT_TRUE(path.ends_with("/a"));
}

TEST_F(LookupTest, MissReturnsTheStandInAndReportsOnce) {
    eng::GameObject* missing = w.find("Car9");
    ASSERT_NE(missing, nullptr);
    EXPECT_TRUE(missing->missing());
    EXPECT_EQ(w.find("Car9"), missing);
    const Errors errors = traced.errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("no active object \"Car9\""), std::string::npos) << errors[0];
}

TEST_F(LookupTest, ChildIndexOutOfRangeReturnsTheStandInAndReportsOneError) {
    EXPECT_EQ(cars->child(2), car[3]);
    // Valid indexes are 0 to 2, so 3 is the first one past the end.
    eng::GameObject* none = cars->child(3);
    ASSERT_NE(none, nullptr);
    EXPECT_TRUE(none->missing());
    // Repeating the same bad index adds nothing to the errors, while -1 is a different miss and
    // gets its own line.
    EXPECT_EQ(cars->child(3), none);
    EXPECT_TRUE(cars->child(-1)->missing());

    // Using the stand-in is harmless and tells nothing more.
    none->setPosition({1, 2, 0});
    none->setActive(true);
    none->child(0)->sprite().setAlpha(0);
    none->collider().setEnabled(false);
    none->destroy();
    w.tweens().move(none).x(3).time(0.1f);
    frames(w, 20);
    EXPECT_FALSE(none->activeInTree());
    EXPECT_EQ(w.tryFind("(missing)"), nullptr);

    EXPECT_EQ(traced.errors(), (Errors{"Cars: no child 3 (it has 3)", "Cars: no child -1 (it has 3)"}));
}

}  // namespace
