/*
 * Checks tweens of position, scale and rotation by stepping a world, mostly at 1/60 s a frame, and
 * reading the object's transform back. A call such as move() returns a Tween by reference, and
 * chained setters shape it before the next frame advances it. Completion is seen through a probe
 * behaviour on the object: the tween calls one of its methods by name, which adds a line to a
 * shared log that the tests count. Parameterised cases cover duration, untouched axes and looping;
 * single tests cover delays, pausing, time scale and replacement by a newer tween.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <functional>

#include "engine/tween/tween.h"
#include "tests/engine/world_fixture.h"

namespace {

using namespace enginetest;
using eng::Ease;
using eng::LoopType;
using eng::Tween;
using eng::TweenKind;
using eng::Vec3;

class TweenTest : public WorldTest {
protected:
    eng::GameObject* bar = w.createObject("Bar");
    // onComplete names its method as a string, so bar needs a behaviour with "Done" and "Tap"
    // registered; they log "Bar.done" and "Bar.tap:0".
    Probe* probe = addProbe(bar);

    // Starts the tween at once and hands it back unshaped, so the caller must set goal and pace
    // before the next frame. A null object means bar.
    Tween& tween(TweenKind kind, eng::GameObject* o = nullptr) {
        o = o ? o : bar;
        switch (kind) {
            case TweenKind::Move: return w.tweens().move(o);
            case TweenKind::Scale: return w.tweens().scale(o);
            case TweenKind::Rotate: return w.tweens().rotate(o);
        }
        return w.tweens().move(o);
    }
    int completions() { return logged("Bar.done"); }
};

// Reads local values. bar has no parent, so for it they equal the world ones and can be compared
// with a world-space goal.
Vec3 valueOf(const eng::GameObject* o, TweenKind kind) {
    switch (kind) {
        case TweenKind::Move: return o->localPosition();
        case TweenKind::Scale: return o->localScale();
        case TweenKind::Rotate: return o->localEulerAngles();
    }
    return {};
}

struct DurationCase {
    const char* what;
    TweenKind kind;
    // Sets goal and pace through the reference, changing in place a tween that has already been
    // created.
    std::function<void(Tween&)> shape;
    int frames;  // at 1/60 s
    // The full vector, untargeted axes included, so the scale case lists 1 for y and z.
    Vec3 goal;
};

class TweenDuration : public TweenTest, public testing::WithParamInterface<DurationCase> {};

TEST_P(TweenDuration, CompletesOnceOnTheFrameItsDurationEnds) {
    const DurationCase& c = GetParam();
    Tween& t = tween(c.kind);
    c.shape(t);
    t.onComplete(bar, "Done");

    // Stopping one frame short pins the duration from both sides: not done here, done after the
    // next frame.
    frames(w, c.frames - 1);
    EXPECT_EQ(completions(), 0) << "one frame early";
    EXPECT_TRUE(w.tweens().hasTween(bar));
    frames(w, 1);
    EXPECT_EQ(completions(), 1);
    EXPECT_TRUE(near(valueOf(bar, c.kind), c.goal));
    frames(w, 120);
    EXPECT_EQ(completions(), 1) << "a finished tween is told once";
    EXPECT_FALSE(w.tweens().hasTween(bar));
}

// With a speed, frames are distance / speed * 60. Moving 3 and 4 on two axes is a distance of 5,
// so speed 5 gives 1 s or 60 frames; -1080 degrees at 45 takes 24 s or 1440 frames. A delay adds
// to the time: 0.5 s + 1 s makes 90.
INSTANTIATE_TEST_SUITE_P(
    SpeedAndTime, TweenDuration,
    testing::Values(
        DurationCase{"move 4 at speed 2", TweenKind::Move, [](Tween& t) { t.x(4).speed(2); }, 120, {4, 0, 0}},
        DurationCase{"move 5 diagonally at speed 5", TweenKind::Move, [](Tween& t) { t.x(3).y(4).speed(5); }, 60,
                     {3, 4, 0}},
        DurationCase{"move in 0.5 s", TweenKind::Move, [](Tween& t) { t.x(-7).time(0.5f); }, 30, {-7, 0, 0}},
        DurationCase{"scale up 2 at speed 1", TweenKind::Scale, [](Tween& t) { t.x(3).speed(1); }, 120, {3, 1, 1}},
        DurationCase{"rotate 90 at speed 30", TweenKind::Rotate, [](Tween& t) { t.z(90).speed(30); }, 180, {0, 0, 90}},
        DurationCase{"rotate -1080 at speed 45", TweenKind::Rotate, [](Tween& t) { t.z(-1080).speed(45); }, 1440,
                     {0, 0, -1080}},
        DurationCase{"time after a delay", TweenKind::Move, [](Tween& t) { t.x(1).time(1).delay(0.5f); }, 90,
                     {1, 0, 0}}),
    [](const auto& info) {
        // gtest wants letters, digits and underscores in a case name, so "move in 0.5 s" becomes
        // move_in_0_5_s.
        std::string n = info.param.what;
        // The cast matters because isalnum is undefined for a negative char.
        std::replace_if(n.begin(), n.end(), [](char ch) { return !std::isalnum(static_cast<unsigned char>(ch)); }, '_');
        return n;
    });

// Returns a reference so the same helper can read and overwrite a component. An index other than 0
// or 1 means z.
float& axisOf(Vec3& v, int axis) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; }

struct AxisCase {
    const char* what;
    TweenKind kind;
    int axis;  // the one axis the tween targets
    float goal;
    Vec3 start;
    Vec3 meddled;  // other code sets the other axes to these half-way
};

class TweenAxes : public TweenTest, public testing::WithParamInterface<AxisCase> {};

TEST_P(TweenAxes, TargetsOnlyTheNamedAxis) {
    const AxisCase& c = GetParam();
    auto set = [&](Vec3 v) {
        if (c.kind == TweenKind::Move) bar->setLocalPosition(v);
        else if (c.kind == TweenKind::Scale) bar->setLocalScale(v);
        else bar->setLocalEulerAngles(v);
    };
    set(c.start);
    Tween& t = tween(c.kind).time(1);
    if (c.axis == 0) t.x(c.goal);
    else if (c.axis == 1) t.y(c.goal);
    else t.z(c.goal);
    seconds(w, 0.5f);
    Vec3 meddled = c.meddled;
    Vec3 half = valueOf(bar, c.kind);
    // The tween's own axis keeps its current value, so the write disturbs the other two alone. In
    // move_x the object goes from about (2, 1, 2) to (2, 2.5, -1) and must end at (4, 2.5, -1).
    axisOf(meddled, c.axis) = axisOf(half, c.axis);
    set(meddled);
    // 36 frames on top of 30, six past the end of the 1 s tween.
    seconds(w, 0.6f);
    Vec3 want = c.meddled;
    axisOf(want, c.axis) = c.goal;
    EXPECT_TRUE(near(valueOf(bar, c.kind), want));
}

INSTANTIATE_TEST_SUITE_P(OtherAxesUntouched, TweenAxes,
                         testing::Values(AxisCase{"move_x", TweenKind::Move, 0, 4, {0, 1, 2}, {0, 2.5f, -1}},
                                         AxisCase{"move_y", TweenKind::Move, 1, -3, {1, 0, 0}, {6, 0, 0.5f}},
                                         AxisCase{"scale_x", TweenKind::Scale, 0, 2, {1, 1, 1}, {0, 0.5f, 3}},
                                         AxisCase{"rotate_z", TweenKind::Rotate, 2, 90, {0, 0, 0}, {0, 180, 0}}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(TweenTest, WorldMoveKeepsItsWorldPathUnderAMovedParentAndLocalMoveFollowsIt) {
    for (bool local : {false, true}) {
        SCOPED_TRACE(local ? "local" : "world");
        eng::GameObject* parent = w.createObject(local ? "LocalParent" : "WorldParent");
        parent->setPosition({10, 0, 0});
        eng::GameObject* child = w.createObject("Child", parent);
        w.tweens().move(child).x(12).time(1).local(local);
        seconds(w, 0.5f);
        // Half-way through, the parent moves. The world tween still ends at x 12, which is 12 - 20
        // = -8 relative to the parent; the local one ends at 12 from the parent, so at 20 + 12 =
        // 32 in the world.
        parent->setPosition({20, 3, 0});
        seconds(w, 0.6f);
        if (local) {
            EXPECT_TRUE(near(child->localPosition(), {12, 0, 0}));
            EXPECT_TRUE(near(child->position(), {32, 3, 0}));
        } else {
            EXPECT_NEAR(child->position().x, 12, 1e-3);
            EXPECT_NEAR(child->localPosition().x, -8, 1e-3);
        }
    }
}

TEST_F(TweenTest, DelayedTweenStartsFromWhereTheObjectIsWhenTheDelayEnds) {
    w.tweens().move(bar).x(5).time(1).delay(0.5f);
    seconds(w, 0.25f);
    EXPECT_TRUE(near(bar->localPosition(), {0, 0, 0})) << "nothing moves during the delay";
    // A start value taken when the tween was created would give 2.5 at half-way instead of the 3.5
    // expected below.
    bar->setLocalPosition({2, 0, 0});
    seconds(w, 0.25f);
    EXPECT_TRUE(near(bar->localPosition(), {2, 0, 0}));
    seconds(w, 0.5f);
    EXPECT_NEAR(bar->localPosition().x, 3.5f, 1e-3) << "half-way from 2 to 5";
    seconds(w, 0.5f);
    EXPECT_NEAR(bar->localPosition().x, 5, 1e-4);
}

struct LoopCase {
    LoopType loop;
    float at;  // seconds
    float x;   // from 0 towards 2 in 1 s, linear
};

class TweenLoops : public TweenTest, public testing::WithParamInterface<LoopCase> {};

TEST_P(TweenLoops, RunForeverWithoutCompleting) {
    const LoopCase& c = GetParam();
    w.tweens().move(bar).x(2).time(1).loop(c.loop).onComplete(bar, "Done");
    seconds(w, c.at);
    // At 2 units a second one frame is about 0.033, so the tolerance absorbs summed rounding but
    // not a frame too many.
    EXPECT_NEAR(bar->localPosition().x, c.x, 2e-3);
    EXPECT_EQ(completions(), 0);
    EXPECT_TRUE(w.tweens().hasTween(bar));
}

INSTANTIATE_TEST_SUITE_P(PingPongAndLoop, TweenLoops,
                         testing::Values(LoopCase{LoopType::PingPong, 0.5f, 1}, LoopCase{LoopType::PingPong, 1.5f, 1},
                                         LoopCase{LoopType::PingPong, 1.75f, 0.5f},
                                         LoopCase{LoopType::PingPong, 2.25f, 0.5f},
                                         LoopCase{LoopType::PingPong, 10.75f, 1.5f},
                                         LoopCase{LoopType::Loop, 0.5f, 1}, LoopCase{LoopType::Loop, 1.25f, 0.5f},
                                         LoopCase{LoopType::Loop, 10.75f, 1.5f}));

TEST_F(TweenTest, StoppedTweenStaysWhereItIsAndNeverCompletes) {
    w.tweens().move(bar).x(2).time(1).onComplete(bar, "Done");
    seconds(w, 0.5f);
    w.tweens().stop(bar);
    EXPECT_FALSE(w.tweens().hasTween(bar));
    // Twice the tween's full time, so one that lived on would have reached 2 and logged its
    // completion.
    seconds(w, 2);
    EXPECT_NEAR(bar->localPosition().x, 1, 1e-3);
    EXPECT_EQ(completions(), 0);
}

TEST_F(TweenTest, PauseAndResumeAllTweensOfOneObject) {
    eng::GameObject* other = w.createObject("Other");
    auto start = [&](eng::GameObject* o) {
        w.tweens().move(o).x(2).time(1);
        w.tweens().scale(o).x(3).time(1);
        w.tweens().rotate(o).z(90).time(1);
    };
    start(bar);
    start(other);
    seconds(w, 0.5f);
    w.tweens().pause(bar);
    // The other object's tweens need just 0.5 s more, so they finish while those of bar are held.
    seconds(w, 1);
    EXPECT_NEAR(bar->localPosition().x, 1, 1e-3);
    EXPECT_NEAR(bar->localScale().x, 2, 1e-3);
    EXPECT_NEAR(bar->localEulerAngles().z, 45, 1e-2);
    EXPECT_FALSE(w.tweens().hasTween(other)) << "the other object's tweens ran on";
    EXPECT_NEAR(other->localPosition().x, 2, 1e-4);

    w.tweens().resume(bar);
    seconds(w, 0.25f);
    EXPECT_NEAR(bar->localPosition().x, 1.5f, 1e-3) << "resumes where it paused";
    seconds(w, 0.25f);
    EXPECT_TRUE(near(bar->localPosition(), {2, 0, 0}));
    EXPECT_TRUE(near(bar->localScale(), {3, 1, 1}));
    EXPECT_TRUE(near(bar->localEulerAngles(), {0, 0, 90}));
}

TEST_F(TweenTest, TimeScaleZeroFreezesTweensAndTheirDelays) {
    w.tweens().move(bar).x(2).time(1);
    w.tweens().scale(bar).x(2).time(1).delay(0.25f);
    // The scale tween has spent 0.25 s on its delay and 0.25 s growing from 1 towards 2, hence
    // 1.25. The 2 s at scale zero add nothing, and 0.5 s more gives 1.75.
    seconds(w, 0.5f);
    w.time().timeScale = 0;
    seconds(w, 2);
    EXPECT_NEAR(bar->localPosition().x, 1, 1e-3);
    EXPECT_NEAR(bar->localScale().x, 1.25f, 1e-3);
    w.time().timeScale = 1;
    seconds(w, 0.5f);
    EXPECT_NEAR(bar->localPosition().x, 2, 1e-4);
    EXPECT_NEAR(bar->localScale().x, 1.75f, 1e-3);
}

TEST_F(TweenTest, UnscaledTweenRunsOnRealTimeWhileTheClockIsStopped) {
    eng::GameObject* dialog = w.createObject("Dialog");
    addProbe(dialog);
    w.time().timeScale = 0;
    w.tweens().move(dialog).x(4).time(0.5f).delay(0.25f).unscaled().onComplete(dialog, "Done");
    w.tweens().move(bar).x(2).time(0.5f);
    // 0.25 s of delay, then half of the 0.5 s motion: 2 of the 4 units.
    seconds(w, 0.5f);
    EXPECT_NEAR(dialog->localPosition().x, 2, 1e-3);  // delay and motion on real time
    EXPECT_EQ(bar->localPosition().x, 0);
    seconds(w, 0.25f);
    EXPECT_EQ(dialog->localPosition().x, 4);
    EXPECT_EQ(logged("Dialog.done"), 1);
    w.time().timeScale = 0.5f;  // and not faster or slower with the scale
    // From 4 to 0 in 1 s, so half a real second gives 2; on the halved clock it would still be at
    // 3.
    w.tweens().move(dialog).x(0).time(1).unscaled();
    seconds(w, 0.5f);
    EXPECT_NEAR(dialog->localPosition().x, 2, 1e-3);
}

TEST_F(TweenTest, NewTweenOfTheSameKindTurnsTheObjectRound) {
    w.tweens().move(bar).x(10).time(1).onComplete(bar, "Done");
    seconds(w, 0.5f);
    ASSERT_NEAR(bar->localPosition().x, 5, 1e-3);
    // A different callback tells the two tweens apart in the log.
    w.tweens().move(bar).x(0).time(0.5f).onComplete(bar, "Tap");
    float before = bar->localPosition().x;
    // Comparing with the previous frame, not just the end value, shows up a first tween that still
    // pulls towards 10.
    for (int i = 0; i < 30; ++i) {
        w.frame(kFrame);
        ASSERT_LT(bar->localPosition().x, before) << "frame " << i << ": the bar turned round at once";
        before = bar->localPosition().x;
    }
    EXPECT_NEAR(bar->localPosition().x, 0, 1e-4);
    seconds(w, 1);
    EXPECT_NEAR(bar->localPosition().x, 0, 1e-4) << "the first tween is gone";
    EXPECT_EQ(completions(), 0) << "the replaced tween never completed";
    EXPECT_EQ(logged("Bar.tap:0"), 1);
}

TEST_F(TweenTest, TweenOfAnotherKindRunsAlongside) {
    w.tweens().move(bar).x(10).time(1);
    seconds(w, 0.5f);
    // Started half-way through the move, so the three tweens end together and none may have
    // replaced another.
    w.tweens().scale(bar).x(2).time(0.5f);
    w.tweens().rotate(bar).z(30).time(0.5f);
    seconds(w, 0.5f);
    EXPECT_TRUE(near(bar->localPosition(), {10, 0, 0}));
    EXPECT_TRUE(near(bar->localScale(), {2, 1, 1}));
    EXPECT_TRUE(near(bar->localEulerAngles(), {0, 0, 30}));
}

TEST_F(TweenTest, RotationPastOneTurnSpinsTheLongWay) {
    w.tweens().rotate(bar).z(-1080).speed(45);
    float before = 0;
    // The angle falls by 0.75 degrees a frame and is read back unwrapped: it passes -360 and goes
    // on to -540, where a value folded into one turn would jump up.
    for (int i = 0; i < 720; ++i) {
        w.frame(kFrame);
        ASSERT_LT(bar->localEulerAngles().z, before) << "frame " << i;
        before = bar->localEulerAngles().z;
    }
    EXPECT_NEAR(bar->localEulerAngles().z, -540, 0.05f) << "half-way after 12 s";
}

TEST_F(TweenTest, PulseRestartedFromWhereItStoppedGrowsTheRestingSize) {
    // The goal is fixed from the scale at the call, so a pulse begun at a stopped size of 1.05
    // swings between 1.05 and about 1.1 and does not return to 1.
    auto pulse = [&] {
        Vec3 s = bar->localScale();
        w.tweens().scale(bar).x(s.x + 0.05f).y(s.y + 0.05f).time(0.5f).ease(Ease::EaseOutElastic).loop(
            LoopType::PingPong);
    };
    pulse();
    seconds(w, 0.3f);
    w.tweens().stop(bar);
    Vec3 stopped = bar->localScale();
    ASSERT_GT(stopped.x, 1.03f) << "stopped near the top of the pulse";
    seconds(w, 0.5f);
    EXPECT_EQ(bar->localScale(), stopped) << "stopping leaves the scale where it is";

    pulse();
    // Both lie outside the scales reached here, so the first frame replaces them.
    float lowest = 10, highest = 0;
    // 2 s make four legs of 0.5 s, out and back twice, so both ends of the pulse are met.
    for (int i = 0; i < 120; ++i) {
        w.frame(kFrame);
        lowest = std::min(lowest, bar->localScale().x);
        highest = std::max(highest, bar->localScale().x);
    }
    EXPECT_NEAR(lowest, stopped.x, 1e-3) << "the new pulse rests at the stopped size, not at 1";
    EXPECT_GT(highest, stopped.x + 0.04f);
    EXPECT_NEAR(bar->localScale().y, bar->localScale().x, 1e-5);
}

}  // namespace
