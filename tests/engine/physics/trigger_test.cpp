/*
 * Moves a trigger box onto and off two plain boxes and checks which contact events each side logs.
 * Probes put lines such as "Sponge.enter:Spot" in the shared Probe::log, which the tests count by
 * whole line or by kind. rubIn makes the contact, and the log is cleared after it where only later
 * events should count. Expected counts come from frames of 1/60 s against physics steps of 0.02 s:
 * 60 frames hold 50 steps.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/engine/world_fixture.h"

namespace {

using namespace enginetest;
using eng::Vec3;

// A sponge (a trigger) and two spots of dirt (plain colliders) it can rub over.
class TriggerTest : public WorldTest {
protected:
    TriggerTest() {
        sponge->add<eng::BoxCollider>()->isTrigger = true;
        sponge->setPosition(away);
        spot->add<eng::BoxCollider>();
        spot2->add<eng::BoxCollider>();
        spot2->setPosition({0.3f, 0, 0});
        addProbe(spot);
        addProbe(spot2);
        frames(w, 10);
    }
    // Moves the sponge over both spots and runs until the enters came.
    void rubIn() {
        sponge->setPosition({0.15f, 0, 0});
        // A frame is shorter than a physics step, so one may pass without a step; three frames
        // (0.05 s) hold at least two.
        for (int i = 0; i < 3 && logged("Sponge.enter:Spot") == 0; ++i) w.frame(kFrame);
        ASSERT_EQ(logged("Sponge.enter:Spot"), 1);
    }
    int events(const std::string& kind) {
        return int(std::count_if(Probe::log.begin(), Probe::log.end(),
                                 [&](const std::string& e) { return e.find("." + kind + ":") != std::string::npos; }));
    }

    const Vec3 away{5, 0, 0};
    eng::GameObject* sponge = w.createObject("Sponge");
    eng::GameObject* spot = w.createObject("Spot");
    eng::GameObject* spot2 = w.createObject("Spot2");
    // Must stay declared after sponge, since member initializers run in declaration order.
    Probe* sponger = addProbe(sponge);
};

TEST_F(TriggerTest, EnterOnceStayEveryPhysicsStepExitWhenApart) {
    EXPECT_EQ(events("enter"), 0) << "apart: nothing";
    std::vector<float> steps;
    sponger->on["stay"] = [&] { steps.push_back(sponger->time().physicsStep); };
    rubIn();
    for (const char* e : {"Sponge.enter:Spot", "Sponge.enter:Spot2", "Spot.enter:Sponge", "Spot2.enter:Sponge"})
        EXPECT_EQ(logged(e), 1) << e;

    Probe::log.clear();
    steps.clear();
    frames(w, 60);
    for (const char* e : {"Sponge.stay:Spot", "Sponge.stay:Spot2", "Spot.stay:Sponge", "Spot2.stay:Sponge"})
        EXPECT_EQ(logged(e), 50) << e << ": one stay per 0.02 s step per pair";
    EXPECT_EQ(events("enter"), 0);
    EXPECT_EQ(logged("Spot.stay:Spot2"), 0) << "two plain colliders never report";
    // The sponge's handler runs once per spot and step: 2 pairs times 50 steps.
    ASSERT_EQ(steps.size(), 100u);
    EXPECT_FLOAT_EQ(steps.front(), 0.02f) << "handlers read the physics step";

    Probe::log.clear();
    sponge->setPosition(away);
    frames(w, 30);
    for (const char* e : {"Sponge.exit:Spot", "Sponge.exit:Spot2", "Spot.exit:Sponge", "Spot2.exit:Sponge"})
        EXPECT_EQ(logged(e), 1) << e;
    EXPECT_EQ(events("stay"), 0);
}

enum class Off { ColliderDisabled, ObjectDeactivated };

class TriggerOff : public TriggerTest, public testing::WithParamInterface<Off> {};

TEST_P(TriggerOff, SwitchedOffColliderStopsReportingAndEntersAgainWhenBack) {
    rubIn();
    auto set = [&](bool on) {
        if (GetParam() == Off::ColliderDisabled) sponge->collider().setEnabled(on);
        else sponge->setActive(on);
    };
    set(false);
    Probe::log.clear();
    frames(w, 60);
    EXPECT_EQ(events("stay") + events("exit") + events("enter"), 0) << "no stay, no exit, not even on the spots";

    set(true);
    // The log was last cleared after switching off, so these enters can only come from the
    // collider's return.
    frames(w, 3);
    EXPECT_EQ(logged("Sponge.enter:Spot"), 1);
    EXPECT_EQ(logged("Spot.enter:Sponge"), 1);
}

INSTANTIATE_TEST_SUITE_P(Ways, TriggerOff, testing::Values(Off::ColliderDisabled, Off::ObjectDeactivated));

TEST_F(TriggerTest, HandlerDestroyingTheOtherObjectEndsThePairQuietly) {
    sponger->on["enter"] = [&] {
        // The handler also runs for Spot2's enter; nulling spot before the destroy keeps the
        // object from being destroyed twice.
        if (spot) std::exchange(spot, nullptr)->destroy();
    };
    rubIn();
    frames(w, 30);
    sponge->setPosition(away);
    frames(w, 30);
    EXPECT_EQ(logged("Spot.enter:Sponge"), 0) << "destroyed before its turn";
    EXPECT_EQ(logged("Sponge.stay:Spot") + logged("Sponge.exit:Spot"), 0);
    // The first 30 frames last 0.5 s, which is 25 steps; the 30 frames after the move add no stay.
    EXPECT_EQ(logged("Sponge.stay:Spot2"), 25);
    EXPECT_EQ(logged("Sponge.exit:Spot2"), 1);
}

TEST_F(TriggerTest, TimeScaleZeroStopsThePhysicsSteps) {
    rubIn();
    w.time().timeScale = 0;
    Probe::log.clear();
    frames(w, 60);
    EXPECT_EQ(events("stay"), 0);
    w.time().timeScale = 1;
    // Six frames last 0.1 s, so five steps run; the second spent at scale zero is not caught up.
    frames(w, 6);
    EXPECT_EQ(logged("Sponge.stay:Spot"), 5);
}

}  // namespace
