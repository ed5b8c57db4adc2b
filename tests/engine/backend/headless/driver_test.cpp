// The headless driver's timed gestures, on the fixed frame time.
#include <gtest/gtest.h>

#include <set>

#include "engine/backend/headless/driver.h"
#include "tests/engine/world_fixture.h"

namespace {

using enginetest::WorldTest;

class Driver : public WorldTest {};

TEST_F(Driver, WaitMoveAndWiggleCountFramesAlike) {
    struct Case { float frameTime; double seconds; int frames; };
    const Case cases[] = {
        {1 / 60.f, 0.5, 30},     // a whole number of frames stays whole
        {1 / 60.f, 0.02, 2},     // 1.2 frames: at least the time asked for
        {1 / 60.f, 0.001, 1},
        {1 / 30.f, 0.3, 9},
        {1 / 30.f, 0.35, 11},    // 10.5 frames
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.seconds << " s at " << c.frameTime);
        eng::HeadlessDriver d(w, c.frameTime);
        EXPECT_EQ(d.framesFor(c.seconds), c.frames);
        // Every case drives the same world, whose frame count runs on from case to case, so only
        // the difference across one gesture means anything.
        auto count = [&](auto gesture) {
            long before = w.time().frameCount;
            gesture();
            return int(w.time().frameCount - before);
        };
        EXPECT_EQ(count([&] { d.wait(c.seconds); }), c.frames);
        EXPECT_EQ(count([&] { d.move({1, 1, 0}, c.seconds); }), c.frames);
        EXPECT_EQ(count([&] { d.wiggle(c.seconds); }), c.frames);
    }
    eng::HeadlessDriver d(w);
    // Zero seconds is the exception to rounding up to at least one frame.
    EXPECT_EQ(d.framesFor(0), 0);
}

TEST_F(Driver, RepeatedOneFrameWigglesKeepThePointerMoving) {
    eng::HeadlessDriver d(w);
    d.press({0.5f, 0.5f, 0});
    std::set<std::pair<float, float>> seen;
    float lastX = 0;
    for (int i = 0; i < 6; ++i) {
        // Each call lasts a single frame, so the wiggle has to carry its phase over from the call
        // before. One that started afresh every time would put the pointer on the same spot and
        // fail the check below.
        d.wiggle(d.frameTime());
        eng::Vec3 p = w.input().pointerWorld();
        // The first round has no earlier position to differ from.
        if (i > 0) {
            EXPECT_NE(p.x, lastX) << "wiggle " << i << " did not move";
        }
        lastX = p.x;
        seen.insert({p.x, p.y});
        EXPECT_NEAR(p.x, 0.5f, 0.02f);  // tiny steps about the held point
    }
    // Six moves, each unlike the one before, yet only two distinct points: the pointer swings
    // between them.
    EXPECT_EQ(seen.size(), 2u);
    // The driver's own held point does not take on the wiggle's offset, so repeated wiggles cannot
    // drift away from it.
    EXPECT_EQ(d.pointer().x, 0.5f);
}

TEST_F(Driver, NoFrameRunsOnceTheGameAsksToQuit) {
    eng::HeadlessDriver d(w);
    d.frames(3);
    w.screen().quitRequested = true;
    // Taken after the request, so the count must stay exactly here through every gesture below,
    // including the release.
    long at = w.time().frameCount;
    d.wait(1);
    d.move({1, 1, 0}, 0.5);
    d.wiggle(0.5);
    d.release();
    // The wait must give up and report failure, since without frames neither the scene nor its
    // five-second limit could ever arrive.
    EXPECT_FALSE(d.waitScene("Elsewhere", 5));
    EXPECT_EQ(w.time().frameCount, at);
}

TEST_F(Driver, OnlyPointsInsideTheViewCanBeTouched) {
    eng::HeadlessDriver d(w);
    w.camera().setScreenSize(1280, 720);
    struct Case { eng::Vec3 at; bool inView; };
    // The last two points are each out on one axis only, so both axes have to be tested.
    const Case cases[] = {{{0, 0, 0}, true}, {{5.6f, 3.1f, 0}, true}, {{10, 0, 0}, false}, {{0, -4.4f, 0}, false}};
    for (const Case& c : cases) EXPECT_EQ(d.inView(c.at), c.inView) << c.at.x << ", " << c.at.y;
}

}  // namespace
