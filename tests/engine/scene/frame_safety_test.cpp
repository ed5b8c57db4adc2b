/*
 * Disturbs the world from callbacks or between frames, then runs more frames and checks the result
 * through the probes' log, the traced errors and the objects themselves. Probe::log is shared by
 * all probes and keeps growing, so a test that counts a second phase clears it first. The
 * parameterised suites run one body over several ways into the same situation, and each case's
 * name becomes part of the test name.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/input/button.h"
#include "engine/render/sprite_animation.h"
#include "engine/tween/tween.h"
#include "tests/engine/world_fixture.h"

// What game code does in the middle of a frame (callbacks that grow the scene, objects
// that go away under a reference, lookups that miss, a paused clock) must leave the frame
// loop standing and the hooks and tweens on their usual schedule. The sanitizer build
// turns any touch of freed memory here into a failure.
namespace {

using namespace enginetest;
using Hooks = std::vector<std::string>;
using eng::Vec3;

class FrameSafety : public WorldTest {};

TEST_F(FrameSafety, AnimationCallbackMayGrowAndReshapeTheSceneItIsSteppedIn) {
    eng::GameObject* stage = w.createObject("Stage");
    eng::GameObject* dancer = w.createObject("Dancer", stage);
    eng::GameObject* prop = w.createObject("Prop", stage);
    dancer->add<eng::SpriteRenderer>();
    auto* anim = dancer->add<eng::SpriteAnimation>();
    anim->frames = {"a.svg", "b.svg"};
    // Two pictures at 10 per second take 0.2 s, so the 0.5 s run below goes past the end and
    // leaves time for frames after the callback.
    anim->fps = 10;
    int calls = 0;
    // Runs while the dancer's own animation is being stepped, so everything added here lands on an
    // object and a hierarchy that the frame is still working through.
    anim->setCompleted([&](eng::SpriteAnimation&, const std::string&) {
        ++calls;
        addProbe(dancer);
        dancer->add<eng::BoxCollider>();
        for (int i = 0; i < 4; ++i) w.createObject("Spark", stage);
        w.createObject("Trail", dancer);
        // Shelf becomes a root and takes the prop away from the stage: two children, minus the
        // prop, plus four sparks gives the five expected below.
        prop->setParent(w.createObject("Shelf"));
    });
    anim->play();

    seconds(w, 0.5f);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(stage->childCount(), 5) << "the dancer and four sparks; the prop moved";
    EXPECT_EQ(dancer->childCount(), 1);
    EXPECT_EQ(prop->parent(), w.tryFind("Shelf"));
    Hooks hooks = hooksOf("Dancer");
    // Guards the begin() + 4 that follows. Only the first four hooks are compared, since the
    // remaining frames add further updates.
    ASSERT_GE(hooks.size(), 4u);
    EXPECT_EQ(Hooks(hooks.begin(), hooks.begin() + 4), (Hooks{"wake", "whenEnabled", "start", "update"}))
        << "a behaviour added by the callback wakes like any other";
}

// The button's target can vanish directly or because an ancestor is destroyed; both must clear the
// reference.
enum class TargetGone { Itself, ItsParent };

class FrameSafetyButton : public FrameSafety, public testing::WithParamInterface<TargetGone> {};

TEST_P(FrameSafetyButton, DestroyedTargetIsForgottenAndATapReportsIt) {
    eng::GameObject* rack = w.createObject("Rack");
    eng::GameObject* target = w.createObject("Target", rack);
    addProbe(target);
    eng::GameObject* btn = w.createObject("Btn");
    // The button stands at the origin, so this box covers the point at which tap() presses and
    // releases.
    btn->add<eng::BoxCollider>()->size = {2, 2, 1};
    auto* button = btn->add<eng::Button>();
    button->target = target;
    button->method = "Tap";
    // Gives the press and the release a frame each, so that they are handled as two separate
    // events.
    auto tap = [&] {
        press(w, {0, 0, 0});
        w.frame(kFrame);
        release(w, {0, 0, 0});
        w.frame(kFrame);
    };
    tap();
    ASSERT_EQ(logged("Target.tap:0"), 1) << "the button works while its target lives";

    (GetParam() == TargetGone::Itself ? target : rack)->destroy();
    // The reference is dropped in the course of a frame and not by destroy() itself, so one must
    // run before the target is checked.
    w.frame(kFrame);
    EXPECT_EQ(button->target, nullptr);

    Probe::log.clear();
    // Traced errors pile up over the whole test. Remembering the count lets the search below look
    // only at what the second tap added.
    size_t errorsBefore = traced.errors().size();
    tap();
    EXPECT_EQ(logged("Target.tap:0"), 0);
    std::vector<std::string> errors = traced.errors();
    EXPECT_TRUE(std::any_of(errors.begin() + long(errorsBefore), errors.end(),
                            [](const std::string& e) { return e.find("Tap") != std::string::npos; }))
        << "the tap on a button whose target is gone is told; errors: " << testing::PrintToString(errors);

    // Stays empty if the dump has no Btn, which then fails the comparison as well.
    std::string binding;
    nlohmann::json dump = w.dump();
    for (auto& o : dump["objects"])
        if (o["path"] == "Btn") binding = o["button"]["binding"];
    EXPECT_EQ(binding, "(none).Tap");
}

INSTANTIATE_TEST_SUITE_P(FrameSafety, FrameSafetyButton, testing::Values(TargetGone::Itself, TargetGone::ItsParent),
                         [](const auto& info) { return info.param == TargetGone::Itself ? "Itself" : "ItsParent"; });

// One way to change the sponge's place in the hierarchy while it goes on overlapping the spot.
struct ReorderCase {
    const char* what;
    bool spongeInRack;  // the sponge starts as a child of a root made before the spot
    std::function<void(eng::World&, eng::GameObject* sponge)> reorder;
};

class FrameSafetyTrigger : public FrameSafety, public testing::WithParamInterface<ReorderCase> {};

// Reordering can change which of the two colliders comes first. If an overlap were remembered by
// that order, the swapped pair would look like an exit followed by a new enter.
TEST_P(FrameSafetyTrigger, OverlapKeepsOneEnterWhenTheHierarchyOrderChanges) {
    const ReorderCase& c = GetParam();
    // The Rack is made while the arguments are evaluated, so it precedes both Sponge and Spot.
    // Making the sponge a root later moves it behind the spot.
    eng::GameObject* sponge = w.createObject("Sponge", c.spongeInRack ? w.createObject("Rack") : nullptr);
    sponge->add<eng::BoxCollider>()->isTrigger = true;
    addProbe(sponge);
    eng::GameObject* spot = w.createObject("Spot");
    spot->add<eng::BoxCollider>();
    addProbe(spot);
    frames(w, 10);
    ASSERT_EQ(logged("Sponge.enter:Spot"), 1);

    Probe::log.clear();
    // The log was cleared just before, so any enter or exit counted below comes from the
    // reordering.
    c.reorder(w, sponge);
    frames(w, 30);
    for (const char* e : {"Sponge.enter:Spot", "Spot.enter:Sponge", "Sponge.exit:Spot", "Spot.exit:Sponge"})
        EXPECT_EQ(logged(e), 0) << e;
    // Thirty frames last 0.5 s, and 0.5 / 0.02 = 25 physics steps. A doubled pair would show up as
    // more.
    EXPECT_EQ(logged("Sponge.stay:Spot"), 25) << "still one stay per 0.02 s step";
}

INSTANTIATE_TEST_SUITE_P(
    FrameSafety, FrameSafetyTrigger,
    testing::Values(
        ReorderCase{"UnderANewerRoot", false, [](eng::World& w, eng::GameObject* s) { s->setParent(w.createObject("Holder")); }},
        ReorderCase{"ToTheEndOfTheRoots", true, [](eng::World&, eng::GameObject* s) { s->setParent(nullptr); }}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(FrameSafety, TriggerHandlersReadThePhysicsStepAsFrameTime) {
    eng::GameObject* sponge = w.createObject("Sponge");
    sponge->add<eng::BoxCollider>()->isTrigger = true;
    w.createObject("Spot")->add<eng::BoxCollider>();
    Probe* p = addProbe(sponge);
    std::vector<float> inTrigger, inUpdate;
    // Both hooks get a copy of the same lambda and append to one list, so every physics-driven
    // call is held to the same value.
    p->on["enter"] = p->on["stay"] = [&] { inTrigger.push_back(p->time().deltaTime); };
    p->on["update"] = [&] { inUpdate.push_back(p->time().deltaTime); };
    frames(w, 30);

    ASSERT_FALSE(inTrigger.empty());
    for (float dt : inTrigger) EXPECT_FLOAT_EQ(dt, p->time().physicsStep);
    EXPECT_FLOAT_EQ(p->time().physicsStep, 0.02f);
    ASSERT_FALSE(inUpdate.empty());
    for (float dt : inUpdate) EXPECT_FLOAT_EQ(dt, kFrame) << "the frame time is back after the step";
}

TEST_F(FrameSafety, TweenOnAMissingObjectIsDroppedAtOnce) {
    Probe* p = addProbe(w.createObject("Asker"));
    int most = 0;
    p->on["update"] = [&] {
        eng::GameObject* nope = p->find("Nope");
        p->moveTween(nope).x(1).time(0.5f);
        p->scaleTween(nope).x(2).time(0.5f);
        p->rotateTween(nope).z(90).time(0.5f);
        // Counted right after the three calls, inside the update: a count taken only at the end
        // could not tell a tween that was never kept from one that had finished.
        most = std::max(most, w.tweens().count());
    };
    // One hundred frames are well over the 0.5 s duration and repeat the lookup each time, yet the
    // error count below must be 1.
    frames(w, 100);
    EXPECT_EQ(most, 0);
    EXPECT_EQ(w.tweens().count(), 0);
    auto errors = traced.errors();
    EXPECT_EQ(std::count_if(errors.begin(), errors.end(),
                            [](const std::string& e) { return e.find("\"Nope\"") != std::string::npos; }),
              1)
        << "the miss is told once";
}

// A setting that leaves a tween without any duration of its own, applied to the tween before its
// first frame.
struct InstantCase {
    const char* what;
    std::function<void(eng::Tween&)> shape;
};

class FrameSafetyPaused : public FrameSafety, public testing::WithParamInterface<InstantCase> {};

TEST_P(FrameSafetyPaused, InstantTweenWaitsForTheClockToRun) {
    eng::GameObject* bar = w.createObject("Bar");
    addProbe(bar);
    w.time().timeScale = 0;
    // The reference is used only to finish setting up the tween, before frames run and the tween
    // can end.
    eng::Tween& t = w.tweens().move(bar).x(3).local().onComplete(bar, "Done");
    GetParam().shape(t);
    frames(w, 10);
    EXPECT_FLOAT_EQ(bar->localPosition().x, 0);
    EXPECT_EQ(logged("Bar.done"), 0);
    // Being instant is not enough to finish: with the clock stopped the tween must stay pending,
    // neither applied nor dropped.
    EXPECT_TRUE(w.tweens().hasTween(bar));

    w.time().timeScale = 1;
    // A single running frame has to bring the jump to 3 and exactly one callback.
    w.frame(kFrame);
    EXPECT_FLOAT_EQ(bar->localPosition().x, 3);
    EXPECT_EQ(logged("Bar.done"), 1);
}

INSTANTIATE_TEST_SUITE_P(
    FrameSafety, FrameSafetyPaused,
    testing::Values(InstantCase{"TimeZero", [](eng::Tween& t) { t.time(0); }},
                    InstantCase{"ZeroSpeed", [](eng::Tween& t) { t.speed(0); }}),
    [](const auto& info) { return std::string(info.param.what); });

// The parameter is the name of the hook in which the old scene's behaviour acts, and it serves as
// key into the probe's callbacks.
class FrameSafetyUnload : public FrameSafety, public testing::WithParamInterface<const char*> {};

// The old scene's last hooks run during the load; what they make or add is run-time
// game state like any other and must wake as usual.
TEST_P(FrameSafetyUnload, BehavioursAddedByTheOldSceneWhileUnloadingWakeNormally) {
    traced.writeScene("Old", R"({"objects": [{"name": "Keeper", "behaviours": [{"type": "TestProbe"}]}]})");
    traced.writeScene("New", R"({"objects": [{"name": "Fresh"}]})");
    ASSERT_TRUE(w.loadSceneNow("Old"));
    eng::GameObject* music = w.createObject("Music");
    // Marks Music to outlive the load, so a behaviour added to it during unloading must survive
    // too.
    music->keepAcrossLoads();
    w.frame(kFrame);
    // Covers both places a late behaviour can land: on an object made during the unload, and on
    // one that was there before and is kept.
    w.find("Keeper")->get<Probe>()->on[GetParam()] = [&] {
        addProbe(w.createObject("Leftover"));
        addProbe(music);
    };

    ASSERT_TRUE(w.loadSceneNow("New")) << testing::PrintToString(traced.errors());
    EXPECT_EQ(w.tryFind("Keeper"), nullptr);
    ASSERT_NE(w.tryFind("Leftover"), nullptr) << "made after the old scene was set for unloading, like any run-time object";
    // Exactly one frame, so the full hook list must hold one start and one update for each object.
    w.frame(kFrame);
    for (const char* o : {"Leftover", "Music"})
        EXPECT_EQ(hooksOf(o), (Hooks{"wake", "whenEnabled", "start", "update"})) << o;
}

INSTANTIATE_TEST_SUITE_P(FrameSafety, FrameSafetyUnload, testing::Values("whenDisabled", "whenDestroyed"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
