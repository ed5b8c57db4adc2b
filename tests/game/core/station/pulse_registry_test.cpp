// The world's list of what pulses "touch me next": joined and left as pulses come and go,
// and never left pointing at an object that is hidden or gone.
#include "tests/game/game_world.h"

#include "game/core/station/pulse.h"
#include "game/core/station/pulse_registry.h"

namespace {

using namespace gametest;

// Checks that the list keeps the order in which pulses joined and drops them at once. Most checks
// follow a change without driving a frame, so a list that was only tidied once per frame would
// fail.
TEST(PulseRegistry, TheEarliestLivePulseLeadsAndHiddenOrDestroyedOnesLeave) {
    GameWorld w;
    eng::World& world = *w.world;
    eng::GameObject* bar = world.createObject("Bar");
    eng::GameObject* a = world.createObject("A", bar);
    eng::GameObject* b = world.createObject("B");
    eng::GameObject* c = world.createObject("C");
    // Fetched once while still empty and used to the end, even past a scene load: the world's list
    // is changed in place.
    const game::PulseRegistry& pulses = game::PulseRegistry::of(world);
    EXPECT_EQ(pulses.first(), nullptr);

    a->addBehaviour("ScaleBtnEffect");
    b->addBehaviour("ScaleBtnEffect");
    c->addBehaviour("ScaleBtnEffect");
    w.drive->frames(1);
    EXPECT_EQ(pulses.first(), a);

    bar->setActive(false);
    EXPECT_EQ(pulses.first(), b) << "a pulse under a hidden parent cannot be touched";
    bar->setActive(true);
    // The order is now B, C, A, since A went to the back when it rejoined.
    EXPECT_EQ(pulses.first(), b) << "shown again, it pulses anew behind the others";

    b->destroy();
    EXPECT_EQ(pulses.first(), c) << "left at once, before the object's memory goes";
    w.drive->frames(1);
    c->get<game::ScaleBtnEffect>()->setEnabled(false);
    // B is gone and C is switched off, so A leads although it joined last.
    EXPECT_EQ(pulses.first(), a);
    game::removePulse(a);
    EXPECT_EQ(pulses.first(), nullptr);

    c->get<game::ScaleBtnEffect>()->setEnabled(true);
    EXPECT_EQ(pulses.first(), c);
    // Lets the pulse start, so that there is a running tween to stop.
    w.drive->frames(1);
    world.tweens().stop(c);
    EXPECT_EQ(pulses.first(), nullptr) << "a pulse whose grow was stopped no longer pulses";
    c->addBehaviour("ScaleBtnEffect");
    EXPECT_EQ(pulses.first(), c) << "a fresh pulse on it counts before it starts";
    w.drive->frames(1);
    EXPECT_EQ(pulses.first(), c);
    ASSERT_TRUE(world.loadSceneNow("1Menu"));
    EXPECT_EQ(pulses.first(), nullptr) << "an unloaded scene takes its pulses with it";
}

}  // namespace
