/*
 * Pins down when a behaviour's hooks run: on creation, activation, pointer and trigger events, and
 * destruction. Probes append each hook to a shared log, and the tests compare it with an exact
 * sequence after a known number of frames. Callbacks set on a probe let one behaviour add or
 * destroy another in the middle of a hook. The last two tests check that tweens outlive the
 * behaviour that started them or the object they would call back.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/engine/world_fixture.h"

namespace {

using namespace enginetest;
using Hooks = std::vector<std::string>;

class LifecycleTest : public WorldTest {};

TEST_F(LifecycleTest, HooksComeInOrderAndStartOnlyOnce) {
    eng::GameObject* car = w.createObject("Car");
    addProbe(car);
    // No frame has run yet: wake and whenEnabled happen while the behaviour is added, whereas
    // start waits for the first frame.
    EXPECT_EQ(hooksOf("Car"), (Hooks{"wake", "whenEnabled"}));
    frames(w, 2);
    EXPECT_EQ(hooksOf("Car"), (Hooks{"wake", "whenEnabled", "start", "update", "update"}));

    // From here the log shows the second life of an object that has already started: the inactive
    // frames add no update, activation brings no second start, and destruction disables first.
    Probe::log.clear();
    car->setActive(false);
    frames(w, 2);
    car->setActive(true);
    frames(w, 1);
    car->destroy();
    frames(w, 2);
    EXPECT_EQ(hooksOf("Car"), (Hooks{"whenDisabled", "whenEnabled", "update", "whenDisabled", "whenDestroyed"}));
}

TEST_F(LifecycleTest, StartComesBeforeTheFirstPointerEvent) {
    eng::GameObject* pad = w.createObject("Pad");
    pad->add<eng::BoxCollider>();
    addProbe(pad);
    // Pressed before the first frame, so that frame has to fit in start, the pointer event and the
    // update, in this order.
    press(w, {0, 0, 0});
    w.frame(kFrame);
    EXPECT_EQ(hooksOf("Pad"), (Hooks{"wake", "whenEnabled", "start", "down", "update"}));
}

TEST_F(LifecycleTest, BehaviourAddedDuringAFrameStartsBeforeItsFirstUpdate) {
    eng::GameObject* spawner = w.createObject("Spawner");
    eng::GameObject* spawned = w.createObject("Spawned");
    Probe* p = addProbe(spawner);
    w.frame(kFrame);
    p->on["update"] = [&] {
        // The empty log serves as the condition to add only once. The probe is added in the first
        // of the two frames and has exactly one update by the end of the second.
        if (hooksOf("Spawned").empty()) addProbe(spawned);
    };
    frames(w, 2);
    EXPECT_EQ(hooksOf("Spawned"), (Hooks{"wake", "whenEnabled", "start", "update"}));
}

// The ways an object can be inactive when its behaviour arrives: switched off itself, below an
// inactive parent, or loaded that way.
enum class Inactive { Self, Parent, SceneFile };

class InactiveStart : public LifecycleTest, public testing::WithParamInterface<Inactive> {};

TEST_P(InactiveStart, BehaviourOnAnInactiveObjectStartsWhenTheObjectIsActivated) {
    // The object whose activation brings Car to life. In the Parent case this is Cars, while the
    // log is still read for Car.
    eng::GameObject* switched = nullptr;
    switch (GetParam()) {
        case Inactive::Self:
            switched = w.createObject("Car");
            switched->setActive(false);
            addProbe(switched);
            break;
        case Inactive::Parent:
            switched = w.createObject("Cars");
            switched->setActive(false);
            addProbe(w.createObject("Car", switched));
            break;
        case Inactive::SceneFile:
            traced.writeScene("Garage", R"({"objects": [
                {"name": "Car", "active": false, "behaviours": [{"type": "TestProbe"}]}]})");
            ASSERT_TRUE(w.loadSceneNow("Garage")) << testing::PrintToString(traced.errors());
            switched = w.tryFind("Car");
            EXPECT_EQ(switched, nullptr) << "an inactive object is not found";
            // Lookup by name skips inactive objects, so the loaded one has to be picked out of the
            // roots.
            for (eng::GameObject* r : w.roots())
                if (r->name() == "Car") switched = r;
            break;
    }
    ASSERT_NE(switched, nullptr);
    frames(w, 3);
    // Even wake is held back while the object is inactive, although the behaviour is already
    // attached.
    EXPECT_EQ(hooksOf("Car"), Hooks{});
    switched->setActive(true);
    EXPECT_EQ(hooksOf("Car"), (Hooks{"wake", "whenEnabled"}));
    w.frame(kFrame);
    EXPECT_EQ(hooksOf("Car"), (Hooks{"wake", "whenEnabled", "start", "update"}));
}

INSTANTIATE_TEST_SUITE_P(Ways, InactiveStart, testing::Values(Inactive::Self, Inactive::Parent, Inactive::SceneFile));

TEST_F(LifecycleTest, DestroyedBehaviourGetsNoMoreUpdatesThatFrame) {
    eng::GameObject* first = w.createObject("First");
    eng::GameObject* second = w.createObject("Second");
    Probe* killer = addProbe(first);
    Probe* victim = addProbe(second);
    w.frame(kFrame);
    killer->on["update"] = [&] {
        // Clears the pointer as it destroys, so the update in the second frame does not touch a
        // behaviour that may be freed by then.
        if (victim) std::exchange(victim, nullptr)->destroy();
    };
    Probe::log.clear();
    frames(w, 2);
    // First was made before Second, so the kill comes ahead of the victim's turn in that frame,
    // and no update may be logged.
    EXPECT_EQ(hooksOf("Second"), (Hooks{"whenDisabled", "whenDestroyed"}));
}

// Two behaviours on one object: the first destroys the second from the hook they share.
class SharedHookTest : public LifecycleTest {
protected:
    // The members below are initialised before this body runs, so both probes are already on the
    // pad. Other is put at x = 5, out of reach, and one frame gets the starts over with.
    SharedHookTest() {
        pad->add<eng::BoxCollider>()->isTrigger = true;
        other->add<eng::BoxCollider>();
        other->setPosition({5, 0, 0});
        w.frame(kFrame);
    }
    eng::GameObject* pad = w.createObject("Pad");
    eng::GameObject* other = w.createObject("Other");
    Probe* first = addProbe(pad);
    Probe* second = addProbe(pad);
};

TEST_F(SharedHookTest, DestroyedBehaviourGetsNoPointerHookFromTheSamePress) {
    first->on["down"] = [&] { second->destroy(); };
    press(w, {0, 0, 0});
    // The first frame delivers the press and the next two a drag each. Were the second behaviour
    // still served, there would be two downs and four drags.
    frames(w, 3);
    EXPECT_EQ(logged("Pad.down"), 1);
    EXPECT_EQ(logged("Pad.drag"), 2) << "drags only for the behaviour that stayed";
}

TEST_F(SharedHookTest, DestroyedBehaviourGetsNoTriggerHookFromTheSameStep) {
    first->on["enter"] = [&] { second->destroy(); };
    // A frame is shorter than a physics step, so some frames have none. The loop below therefore
    // waits for the enter, bounded by the frame count.
    other->setPosition({0, 0, 0});
    while (logged("Pad.enter:Other") == 0 && w.time().frameCount < 10) w.frame(kFrame);
    EXPECT_EQ(logged("Pad.enter:Other"), 1);
    Probe::log.clear();
    frames(w, 30);
    // Thirty frames hold 25 steps of 0.02 s; two listening behaviours would have logged 50 stays.
    EXPECT_EQ(logged("Pad.stay:Other"), 25) << "one behaviour, 25 steps";
}

TEST_F(LifecycleTest, TweensStartedByADestroyedBehaviourKeepRunning) {
    eng::GameObject* ctrl = w.createObject("Ctrl");
    eng::GameObject* car = w.createObject("Car");
    Probe* p = addProbe(ctrl);
    w.frame(kFrame);
    p->moveTween(car).x(3).time(1);
    // The second tween moves the very object that carried the behaviour: only the behaviour is
    // destroyed, and Ctrl itself stays.
    p->scaleTween(ctrl).x(2).time(1);
    // Stops a quarter of the way through, so both tweens are unfinished at the destroy. The
    // further second covers the 0.75 s left.
    seconds(w, 0.25f);
    p->destroy();
    seconds(w, 1);
    EXPECT_NEAR(car->position().x, 3, 1e-4);
    EXPECT_NEAR(ctrl->localScale().x, 2, 1e-4);
}

TEST_F(LifecycleTest, TweenWhoseCallbackObjectIsGoneFinishesQuietly) {
    eng::GameObject* ctrl = w.createObject("Ctrl");
    eng::GameObject* car = w.createObject("Car");
    Probe* p = addProbe(ctrl);
    w.frame(kFrame);
    p->moveTween(car).x(3).time(1).onComplete(ctrl, "Done");
    seconds(w, 0.25f);
    // Here the whole object named in onComplete goes while the tween on Car runs. The move must
    // still finish, without a callback and without an error.
    ctrl->destroy();
    seconds(w, 1);
    EXPECT_NEAR(car->position().x, 3, 1e-4);
    EXPECT_EQ(logged("Ctrl.done"), 0);
    EXPECT_EQ(traced.errors(), std::vector<std::string>{});
}

}  // namespace
