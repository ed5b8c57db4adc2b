/*
 * Queues presses, moves and releases on a world and checks which object hears them once a frame
 * has run. Overlapping colliders settle who gets the press, and that object then keeps the drags
 * and the release until it lets go or is gone. Probes write each hook they receive to a shared log
 * as "Name.hook", and the tests count those entries. A queued event has no effect until the next
 * `frame`, so the order of queueing, changing objects and running frames is part of every case.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/input/button.h"
#include "tests/engine/world_fixture.h"

namespace {

using namespace enginetest;
using eng::Vec3;

class PointerTest : public WorldTest {
protected:
    // A 2 x 2 tappable square with a probe, drawn at `order`.
    eng::GameObject* pad(const std::string& name, Vec3 at, int order = 0) {
        // The name matters: it is the prefix of the probe's log entries, so two pads in one test
        // need different names. The collider reaches 1 to each side of `at`.
        eng::GameObject* o = w.createObject(name);
        o->setPosition(at);
        o->add<eng::BoxCollider>()->size = {2, 2, 1};
        o->add<eng::SpriteRenderer>()->sortingOrder = order;
        addProbe(o);
        return o;
    }
};

// Sorting order and z of pads A and B, and the name of the one that should get the press.
struct StackCase {
    int orderA;
    float zA;
    int orderB;
    float zB;
    const char* winner;
};

class PointerStack : public PointerTest, public testing::WithParamInterface<StackCase> {};

TEST_P(PointerStack, PressGoesToTheTopmostCollider) {
    const StackCase& c = GetParam();
    // A covers x from -1 to 1 and B from -0.5 to 1.5, so the press at x = 0.2 lies inside both and
    // only order or z can decide.
    pad("A", {0, 0, c.zA}, c.orderA);
    pad("B", {0.5f, 0, c.zB}, c.orderB);
    press(w, {0.2f, 0, 0});
    w.frame(kFrame);
    const std::string loser = std::string(c.winner) == "A" ? "B" : "A";
    EXPECT_EQ(logged(std::string(c.winner) + ".down"), 1);
    EXPECT_EQ(logged(loser + ".down"), 0);
}

// The higher order wins first; z counts only between equal orders, and there the lower z wins. In
// {3, 5, 1, -5} A wins by order 3 over 1, although B's z of -5 would beat A's 5.
INSTANTIATE_TEST_SUITE_P(OrderThenZ, PointerStack,
                         testing::Values(StackCase{1, 0, 2, 0, "B"}, StackCase{2, 0, 1, 0, "A"},
                                         StackCase{0, 1, 0, -1, "B"}, StackCase{0, -1, 0, 1, "A"},
                                         StackCase{3, 5, 1, -5, "A"}, StackCase{1, -5, 3, 5, "B"}));

// The ways a collider can stop catching presses; `Nothing` is the control case in which Top still
// catches them.
enum class Gone { Nothing, Inactive, ParentInactive, ColliderDisabled, ColliderDestroyed, ObjectDestroyed };

class PointerLive : public PointerTest, public testing::WithParamInterface<Gone> {};

TEST_P(PointerLive, OnlyLiveCollidersCatchThePress) {
    eng::GameObject* holder = w.createObject("Holder");
    eng::GameObject* top = pad("Top", {0, 0, 0}, 5);
    top->setParent(holder);
    pad("Below", {0, 0, 0}, 0);
    // This frame lets both pads start while live, so the switch below takes away a collider
    // already in use, not one that never began.
    w.frame(kFrame);
    switch (GetParam()) {
        case Gone::Nothing: break;
        case Gone::Inactive: top->setActive(false); break;
        case Gone::ParentInactive: holder->setActive(false); break;
        case Gone::ColliderDisabled: top->collider().setEnabled(false); break;
        case Gone::ColliderDestroyed: top->collider().destroy(); break;
        case Gone::ObjectDestroyed: top->destroy(); break;
    }
    // No frame runs between the change and the press, so the very next frame must already pass Top
    // by.
    press(w, {0, 0, 0});
    w.frame(kFrame);
    const bool topLive = GetParam() == Gone::Nothing;
    EXPECT_EQ(logged("Top.down"), topLive ? 1 : 0);
    EXPECT_EQ(logged("Below.down"), topLive ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(Ways, PointerLive,
                         testing::Values(Gone::Nothing, Gone::Inactive, Gone::ParentInactive, Gone::ColliderDisabled,
                                         Gone::ColliderDestroyed, Gone::ObjectDestroyed));

// The press captures the object: Sponge goes on hearing the finger at (40, 40), right over Car,
// which hears nothing at all.
TEST_F(PointerTest, DragGoesToThePressedObjectEveryFrameWhileDownAndReleaseWhereverItIs) {
    pad("Sponge", {0, 0, 0});
    pad("Car", {40, 40, 0});
    press(w, {0, 0, 0});
    w.frame(kFrame);
    // Pad and press both wait for the same first frame, so this list also fixes the order within
    // it: the start hooks run before the press is delivered, and the press before `update`.
    EXPECT_EQ(hooksOf("Sponge"), (std::vector<std::string>{"wake", "whenEnabled", "start", "down", "update"}))
        << "no drag on the press frame";

    pointer(w, eng::PointerEvent::Type::Move, {40, 40, 0});
    w.frame(kFrame);
    // One drag came with the move's frame and one comes with each of these two, which makes 3.
    frames(w, 2);  // no pointer events: still dragging
    EXPECT_EQ(logged("Sponge.drag"), 3);
    EXPECT_EQ(logged("Car.drag"), 0);

    release(w, {40, 40, 0});
    w.frame(kFrame);
    frames(w, 3);
    EXPECT_EQ(logged("Sponge.up"), 1);
    EXPECT_EQ(logged("Sponge.drag"), 3) << "no drag on the release frame or after";
    EXPECT_EQ(logged("Car.up") + logged("Car.down"), 0);
}

// What the pressed object does to itself in the middle of its own drag.
enum class DragEnd { DestroyBehaviour, DestroyObject, Deactivate };

class PointerDragEnd : public PointerTest, public testing::WithParamInterface<DragEnd> {};

TEST_P(PointerDragEnd, NoReleaseAfterThePressedBehaviourIsGone) {
    eng::GameObject* sponge = pad("Sponge", {0, 0, 0});
    Probe* p = sponge->get<Probe>();
    // The hook runs inside the drag call, so the behaviour or its object is ended while the input
    // code is still delivering to it.
    p->on["drag"] = [&, p, sponge] {
        switch (GetParam()) {
            case DragEnd::DestroyBehaviour: p->destroy(); break;
            case DragEnd::DestroyObject: sponge->destroy(); break;
            case DragEnd::Deactivate: sponge->setActive(false); break;
        }
    };
    press(w, {0, 0, 0});
    // The first frame gives the press, the second the drag that ends it all, and the third must
    // give no further drag; hence the count of 1 below.
    frames(w, 3);
    release(w, {0, 0, 0});
    frames(w, 2);
    EXPECT_EQ(logged("Sponge.drag"), 1);
    EXPECT_EQ(logged("Sponge.up"), 0);
}

INSTANTIATE_TEST_SUITE_P(Ways, PointerDragEnd,
                         testing::Values(DragEnd::DestroyBehaviour, DragEnd::DestroyObject, DragEnd::Deactivate));

// `down` and `up` are world points; `what` also becomes the test's name, so it must be unique and
// hold only letters, digits and underscores.
struct ButtonCase {
    const char* what;
    bool enabled;
    bool disableWhileDown;
    Vec3 down, up;
    int arg;
    bool called;
};

class PointerButton : public PointerTest, public testing::WithParamInterface<ButtonCase> {};

TEST_P(PointerButton, TapOnAnEnabledButtonCallsItsMethodWithItsArgument) {
    const ButtonCase& c = GetParam();
    eng::GameObject* ctrl = w.createObject("Ctrl");
    addProbe(ctrl);
    pad("Below", {0, 0, 0}, 0);
    eng::GameObject* btn = w.createObject("Btn");
    btn->add<eng::BoxCollider>()->size = {2, 2, 1};
    btn->add<eng::SpriteRenderer>()->sortingOrder = 5;
    auto* b = btn->add<eng::Button>();
    b->target = ctrl;
    b->method = "Tap";
    b->arg = c.arg;
    b->setEnabled(c.enabled);

    press(w, c.down);
    w.frame(kFrame);
    // The press has been taken by an enabled button; the release then finds it disabled, and that
    // must be enough to drop the call.
    if (c.disableWhileDown) b->setEnabled(false);
    release(w, c.up);
    w.frame(kFrame);
    EXPECT_EQ(logged("Ctrl.tap:" + std::to_string(c.arg)), c.called ? 1 : 0);
    EXPECT_EQ(logged("Below.down"), 0) << "the button covers what lies beneath it, enabled or not";
}

// The button reaches 1 from its centre: a release at (0.5, 0.5) is still on it, one at x = 4 is
// off it and calls nothing.
INSTANTIATE_TEST_SUITE_P(
    Taps, PointerButton,
    testing::Values(ButtonCase{"tap", true, false, {0, 0, 0}, {0.5f, 0.5f, 0}, 3, true},
                    ButtonCase{"tapWithOtherArg", true, false, {0, 0, 0}, {0, 0, 0}, 7, true},
                    ButtonCase{"releasedOff", true, false, {0, 0, 0}, {4, 0, 0}, 3, false},
                    ButtonCase{"disabled", false, false, {0, 0, 0}, {0, 0, 0}, 3, false},
                    ButtonCase{"disabledWhileDown", true, true, {0, 0, 0}, {0, 0, 0}, 3, false}),
    [](const auto& info) { return std::string(info.param.what); });

// Both events wait in the queue for a single frame. Neither may be lost or merged with the other:
// down, up and the tap each arrive once.
TEST_F(PointerTest, PressAndReleaseInOneFrameIsATap) {
    eng::GameObject* btn = pad("Btn", {0, 0, 0});
    auto* b = btn->add<eng::Button>();
    b->target = btn;
    b->method = "Tap";
    b->arg = 2;
    press(w, {0, 0, 0});
    release(w, {0, 0, 0});
    w.frame(kFrame);
    EXPECT_EQ(logged("Btn.tap:2"), 1);
    EXPECT_EQ(logged("Btn.down"), 1);
    EXPECT_EQ(logged("Btn.up"), 1);
}

TEST_F(PointerTest, APressBesideANarrowViewLandsOnTheWorldShownThere) {
    w.camera().aspect = 1;  // a square view in a 1280 x 720 screen: more world left and right
    // The size has to be set before the conversions below, which depend on it.
    w.camera().setScreenSize(1280, 720);
    eng::GameObject* floor = pad("Floor", {0, 0, 0});
    floor->collider().size = {40, 40, 1};
    // The square view is 720 px wide and runs from x = 280 to 1000, so x = 100 is 180 px to its
    // left. In the world that is (100 - 640) / 112.5 = -4.8, well within the floor's 20 to each
    // side.
    const eng::Vec2 beside{100, 360};
    ASSERT_TRUE(w.camera().insideViewport(beside));
    EXPECT_NEAR(w.camera().screenToWorld(beside).x, -540 / 112.5f, 1e-4);

    w.pushPointer({eng::PointerEvent::Type::Down, beside});
    w.frame(kFrame);
    w.pushPointer({eng::PointerEvent::Type::Up, beside});
    w.frame(kFrame);
    EXPECT_EQ(logged("Floor.down"), 1);
}

}  // namespace
