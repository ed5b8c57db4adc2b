/*
 * Checks coroutine sequences run by a behaviour: when a waiting step resumes, and what ends a
 * sequence early. Stepper holds the coroutines and appends a Step, a name plus a frame number, to
 * a static list as they run. The fixtures create a stepper on a car object under a parent, run the
 * world frame by frame and compare the list with the expected steps. startSequence runs a
 * coroutine up to its first wait before it returns, so that step carries the frame number current
 * at the call.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/button.h"
#include "engine/sequence/task.h"
#include "tests/engine/world_fixture.h"

namespace {

using namespace enginetest;

struct Step {
    std::string what;
    long long frame;
    friend bool operator==(const Step&, const Step&) = default;
};

// Lets gtest print a step as after@31 when a comparison fails, instead of raw bytes.
std::ostream& operator<<(std::ostream& os, const Step& s) { return os << s.what << "@" << s.frame; }

// Runs the step sequences under test and notes each step with the frame it ran in.
class Stepper : public eng::Behaviour {
public:
    static inline std::vector<Step> steps;
    static inline int localsGone = 0;

    enum class Ending { Behaviour, Object, Deactivate };

    // Counts the coroutine frames that were torn down.
    struct Local {
        ~Local() { ++localsGone; }
    };

    // One-shot request: update() clears it as it reads it, so a single Tapped is started from
    // inside a frame.
    bool startInUpdate = false;

    using Behaviour::cancelRepeats;
    using Behaviour::repeatEvery;
    using Behaviour::stopSequences;

    void mark(std::string what) { steps.push_back({std::move(what), world().time().frameCount}); }

    void update() override {
        if (std::exchange(startInUpdate, false)) startSequence(Tapped());
    }

    eng::Task Tapped() {
        mark("first");
        // Shorter than a 1/60 s frame, so the wait has run out by the next one.
        co_await eng::wait(0.001f);
        mark("next");
    }

    eng::Task waitThen(float s) {
        mark("before");
        co_await eng::wait(s);
        mark("after");
    }

    eng::Task guarded(float s) {
        // Lives in the coroutine frame, so localsGone rises whether the body runs to its end or
        // the frame is destroyed while suspended.
        Local local;
        mark("before");
        co_await eng::wait(s);
        mark("after");
        co_await eng::wait(s);
        mark("later");
    }

    // Runs `inner` as a sequence of its own and goes on when it has ended.
    eng::Task awaits(float s) {
        mark("outer");
        // The inner sequence runs its first step inside this call, so "before" is noted in the
        // same frame as "outer".
        co_await startSequence(waitThen(s));
        mark("outer again");
    }

    // Just the pointer is copied into the coroutine frame, so the handle must still exist when the
    // co_await reads it.
    eng::Task awaitsHandle(eng::SequenceHandle* inner) {
        mark("outer");
        co_await *inner;
        mark("outer again");
    }

    eng::Task endsItself(Ending how) {
        Local local;
        mark("before");
        // Moves the ending into a resumed step, where the coroutine is running while its owner
        // goes away. Destroying a coroutine that is not suspended is undefined, so the teardown
        // has to wait until this step is over.
        co_await eng::wait(0.1f);
        if (how == Ending::Behaviour) destroy();
        else if (how == Ending::Object) gameObject()->destroy();
        else gameObject()->setActive(false);
        mark("rest of the step");
        co_await eng::wait(0.1f);
        mark("never");
    }
};

// Runs during static initialisation, so the type is known by name before a test calls
// addBehaviour. "Tapped" is registered because the button and the tween callback name their method
// as a string.
const bool stepperRegistered = [] {
    eng::Registry::global().add<Stepper>("TestStepper").method("Tapped", &Stepper::Tapped);
    return true;
}();

std::vector<std::string> stepNames() {
    std::vector<std::string> out;
    for (const Step& s : Stepper::steps) out.push_back(s.what);
    return out;
}

class SequenceTest : public WorldTest {
protected:
    SequenceTest() {
        // The statics outlive a test's world, so they are emptied here. This body runs after the
        // member initialisers below have already created the stepper.
        Stepper::steps.clear();
        Stepper::localsGone = 0;
    }
    // The base class is built first, so w is ready here. The parent has to be declared before car,
    // which takes it at creation.
    eng::GameObject* cars = w.createObject("Cars");
    eng::GameObject* car = w.createObject("Car", cars);
    Stepper* stepper = static_cast<Stepper*>(car->addBehaviour("TestStepper"));
};

struct WaitCase {
    float seconds;
    float dt;
    int frames;  // frames after the one it started in
};

class SequenceWait : public SequenceTest, public testing::WithParamInterface<WaitCase> {};

TEST_P(SequenceWait, ResumesOnTheFirstFrameAtLeastThatLongAfter) {
    const WaitCase& c = GetParam();
    w.frame(c.dt);
    stepper->startSequence(stepper->waitThen(c.seconds));
    // Five spare frames let a late resume still be recorded, so it shows up as a wrong frame
    // difference. For wait(0.25) at 0.05 the steps fall in frames 1 and 6, and the world runs on
    // to frame 11.
    for (int i = 0; i < c.frames + 5; ++i) w.frame(c.dt);
    ASSERT_EQ(Stepper::steps.size(), 2u);
    EXPECT_EQ(Stepper::steps[1].frame - Stepper::steps[0].frame, c.frames)
        << "wait(" << c.seconds << ") at dt " << c.dt;
}

// Apart from the last two cases, the count is seconds divided by dt, such as 0.3 * 60 = 18. Waits
// of 0.001 and 0 still take one frame.
INSTANTIATE_TEST_SUITE_P(FixedFrameTime, SequenceWait,
                         testing::Values(WaitCase{1, 1 / 60.f, 60}, WaitCase{0.5f, 1 / 60.f, 30},
                                         WaitCase{0.3f, 1 / 60.f, 18}, WaitCase{2.5f, 1 / 60.f, 150},
                                         WaitCase{1, 1 / 30.f, 30}, WaitCase{0.1f, 0.02f, 5},
                                         WaitCase{0.25f, 0.05f, 5}, WaitCase{0.001f, 1 / 60.f, 1},
                                         WaitCase{0, 1 / 60.f, 1}));

enum class Starter { Tap, Update, TweenCallback };

class SequenceNextStep : public SequenceTest, public testing::WithParamInterface<Starter> {};

TEST_P(SequenceNextStep, ComesOneFrameAfterTheStartNeverInTheSameFrame) {
    car->add<eng::BoxCollider>();
    auto* button = car->add<eng::Button>();
    button->target = car;
    button->method = "Tapped";
    // Brings the frame count to 1, so the three ways of starting act in frame 2.
    w.frame(kFrame);
    switch (GetParam()) {
        case Starter::Tap:
            press(w, {0, 0, 0});
            release(w, {0, 0, 0});
            break;
        case Starter::Update: stepper->startInUpdate = true; break;
        // With time 0 the tween completes in the next frame, and its callback starts the sequence
        // from within that frame.
        case Starter::TweenCallback: w.tweens().move(car).x(0).time(0).onComplete(car, "Tapped"); break;
    }
    w.frame(kFrame);
    ASSERT_EQ(stepNames(), std::vector<std::string>{"first"});
    EXPECT_EQ(Stepper::steps[0].frame, 2);
    frames(w, 3);
    EXPECT_EQ(Stepper::steps, (std::vector<Step>{{"first", 2}, {"next", 3}}));
}

INSTANTIATE_TEST_SUITE_P(StartedBy, SequenceNextStep,
                         testing::Values(Starter::Tap, Starter::Update, Starter::TweenCallback));

enum class Ender { Nothing, DestroyBehaviour, DestroyObject, Deactivate, DeactivateParent };

class SequenceOwner : public SequenceTest, public testing::WithParamInterface<Ender> {};

TEST_P(SequenceOwner, SequenceDiesWithItsBehaviourOrWhenItsObjectIsDeactivated) {
    w.frame(kFrame);
    stepper->startSequence(stepper->guarded(0.5f));
    // Uses 15 of the 30 frames of the first wait, so the ending strikes a suspended sequence.
    seconds(w, 0.25f);
    const Ender e = GetParam();
    switch (e) {
        case Ender::Nothing: break;
        case Ender::DestroyBehaviour: stepper->destroy(); break;
        case Ender::DestroyObject: car->destroy(); break;
        case Ender::Deactivate: car->setActive(false); break;
        case Ender::DeactivateParent: cars->setActive(false); break;
    }
    // Reaches the frame in which the wait would have ended, so reactivation comes no earlier than
    // the missed step.
    seconds(w, 0.25f);
    if (e == Ender::Deactivate) car->setActive(true);
    if (e == Ender::DeactivateParent) cars->setActive(true);
    // Covers both waits of the untouched sequence, which notes "after" 30 frames and "later" 60
    // frames from the start.
    seconds(w, 2);
    if (e == Ender::Nothing) {
        EXPECT_EQ(stepNames(), (std::vector<std::string>{"before", "after", "later"}));
    } else {
        EXPECT_EQ(stepNames(), std::vector<std::string>{"before"}) << "reactivating does not bring it back";
    }
    EXPECT_EQ(Stepper::localsGone, 1) << "its locals are destroyed";
    EXPECT_EQ(w.sequences().count(), 0);
}

INSTANTIATE_TEST_SUITE_P(Endings, SequenceOwner,
                         testing::Values(Ender::Nothing, Ender::DestroyBehaviour, Ender::DestroyObject,
                                         Ender::Deactivate, Ender::DeactivateParent));

class SequenceEndsItself : public SequenceTest, public testing::WithParamInterface<Stepper::Ending> {};

TEST_P(SequenceEndsItself, FinishesItsStepAndStopsWithoutCrashing) {
    w.frame(kFrame);
    stepper->startSequence(stepper->endsItself(GetParam()));
    // The two 0.1 s waits take about 12 frames, so 60 are ample for "never" to appear if the
    // sequence were resumed.
    seconds(w, 1);
    EXPECT_EQ(stepNames(), (std::vector<std::string>{"before", "rest of the step"}));
    EXPECT_EQ(Stepper::localsGone, 1);
    EXPECT_EQ(w.sequences().count(), 0);
}

INSTANTIATE_TEST_SUITE_P(Endings, SequenceEndsItself,
                         testing::Values(Stepper::Ending::Behaviour, Stepper::Ending::Object,
                                         Stepper::Ending::Deactivate));

TEST_F(SequenceTest, TimeScaleZeroHoldsSequencesUntilTimeRunsAgain) {
    w.frame(kFrame);
    stepper->startSequence(stepper->waitThen(0.5f));
    seconds(w, 0.25f);
    w.time().timeScale = 0;
    seconds(w, 2);
    EXPECT_EQ(stepNames(), std::vector<std::string>{"before"});
    w.time().timeScale = 1;
    // 15 frames were used up before time stopped; 14 more make 29 of the 30, and the single frame
    // after that resumes it.
    frames(w, 14);
    EXPECT_EQ(stepNames(), std::vector<std::string>{"before"});
    frames(w, 1);
    EXPECT_EQ(stepNames(), (std::vector<std::string>{"before", "after"}));
}

TEST_F(SequenceTest, RepeatEveryCallsAfterTheFirstDelayThenEveryPeriodUntilCancelled) {
    w.frame(kFrame);
    const long long startFrame = w.time().frameCount;
    stepper->repeatEvery([&] { stepper->mark("call"); }, 1, 0.5f);
    // 126 frames: calls at 60, 90 and 120, with the next not due until 150.
    seconds(w, 2.1f);
    std::vector<long long> after;
    for (const Step& s : Stepper::steps) after.push_back(s.frame - startFrame);
    EXPECT_EQ(after, (std::vector<long long>{60, 90, 120}));

    stepper->cancelRepeats();
    seconds(w, 2);
    EXPECT_EQ(Stepper::steps.size(), 3u);
}

TEST_F(SequenceTest, CancelRepeatsAndStopSequencesEachEndOnlyTheirOwnKind) {
    w.frame(kFrame);
    stepper->repeatEvery([&] { stepper->mark("call"); }, 0.1f, 0.1f);
    stepper->startSequence(stepper->waitThen(0.5f));
    // Cancelled before the first call at 0.1 s, so no "call" may appear while the sequence runs to
    // its end.
    stepper->cancelRepeats();
    seconds(w, 1);
    EXPECT_EQ(stepNames(), (std::vector<std::string>{"before", "after"}));

    Stepper::steps.clear();
    stepper->repeatEvery([&] { stepper->mark("call"); }, 0.1f, 0.1f);
    stepper->startSequence(stepper->waitThen(0.5f));
    stepper->stopSequences();
    // 33 frames, between the fifth call at 30 and the sixth at 36. The 0.5 s wait would have ended
    // at 30, so a sequence left alive would have added "after".
    seconds(w, 0.55f);
    EXPECT_EQ(stepNames(), (std::vector<std::string>{"before", "call", "call", "call", "call", "call"}));

    car->setActive(false);
    car->setActive(true);
    seconds(w, 1);
    EXPECT_EQ(Stepper::steps.size(), 6u) << "deactivating the object ended the repeats";
}

TEST_F(SequenceTest, AwaitingASequenceResumesInTheFrameItEnds) {
    w.frame(kFrame);
    stepper->startSequence(stepper->awaits(0.5f));
    frames(w, 29);
    EXPECT_EQ(stepNames(), (std::vector<std::string>{"outer", "before"}));
    frames(w, 1);
    EXPECT_EQ(Stepper::steps, (std::vector<Step>{{"outer", 1}, {"before", 1}, {"after", 31}, {"outer again", 31}}));
    EXPECT_EQ(w.sequences().count(), 0);
}

TEST_F(SequenceTest, AStoppedSequenceEndsAndReleasesItsAwaiter) {
    w.frame(kFrame);
    eng::SequenceHandle inner = stepper->startSequence(stepper->guarded(0.5f));
    eng::SequenceHandle outer = stepper->startSequence(stepper->awaitsHandle(&inner));
    EXPECT_TRUE(inner.running());
    seconds(w, 0.25f);
    // Takes effect within the call: the locals are gone before another frame runs, while the
    // awaiter goes on in the next frame.
    inner.stop();
    EXPECT_FALSE(inner.running());
    EXPECT_EQ(Stepper::localsGone, 1);
    frames(w, 1);
    EXPECT_EQ(stepNames(), (std::vector<std::string>{"before", "outer", "outer again"}));
    EXPECT_FALSE(outer.running());
    inner.stop();  // a handle outlives its sequence harmlessly
    EXPECT_FALSE(eng::SequenceHandle().running());

    // Stopping the awaiter leaves the awaited one running; deactivation still ends both.
    Stepper::steps.clear();
    inner = stepper->startSequence(stepper->waitThen(0.5f));
    outer = stepper->startSequence(stepper->awaitsHandle(&inner));
    outer.stop();
    seconds(w, 1);
    EXPECT_EQ(stepNames(), (std::vector<std::string>{"before", "outer", "after"}));
    inner = stepper->startSequence(stepper->waitThen(0.5f));
    outer = stepper->startSequence(stepper->awaitsHandle(&inner));
    // No frame runs before the checks, so deactivation has to end both at once.
    car->setActive(false);
    EXPECT_FALSE(inner.running());
    EXPECT_FALSE(outer.running());
}

}  // namespace
