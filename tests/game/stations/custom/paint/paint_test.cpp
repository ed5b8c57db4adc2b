// The paint shop on the real content: the wheel turned by the touch pad through the real
// input path, the colour under the pointer, the confirm, the gun's spray and masks, and the
// deepening of the colour.
#include "tests/game/game_world.h"

#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/physics/box_collider.h"
#include "engine/render/sprite_renderer.h"
#include "game/core/state/game_manager.h"
#include "game/core/station/pulse.h"
#include "game/stations/custom/paint/paint_drag.h"
#include "game/stations/custom/paint/paint_obj.h"

namespace {

using namespace gametest;
using eng::Vec3;
using game::GameManager;
using game::PaintDrag;
using game::PaintObj;

constexpr int kColours = 7;
constexpr float kSegment = 360.0f / kColours;
constexpr float kPixelsPerUnit = 720 / 6.4f;  // the headless screen, 1280 x 720
constexpr Vec3 kSpray{-1.8f, 0.09f, 0};         // where the gun's spray sits on it

class Paint : public ::testing::Test, public GameWorld {
protected:
    Paint() {
        if (!world->loadSceneNow("6Paints")) ADD_FAILURE() << "6Paints did not load";
        drive->frames(2);
    }
    PaintObj* paint() { return obj("Controller")->get<PaintObj>(); }
    eng::GameObject* wheel() { return obj("ColorWheel"); }
    // Turns the wheel so that segment `i` sits under the pointer.
    void turnTo(int i) {
        wheel()->setLocalEulerAngles({0, 0, i * kSegment});
        drive->wait(0.1);
    }
    // A swipe over the touch pad: `pixels` to the right in `frames` drag steps.
    void swipe(float pixels, int frames) {
        Vec3 from = obj("TouchLayer")->position();
        drive->press(from);
        drive->move({from.x + pixels / kPixelsPerUnit, from.y, 0}, frames * drive->frameTime());
        drive->release();
    }
    // Confirms the colour and waits for the car and the board.
    void confirm() {
        drive->tap("ArrowBtn");
        drive->wait(0.6);
    }
    void handOutGun() {
        drive->wait(3.5);
        drive->tap("Board");
        drive->wait(1.1);
    }
    // Carries the gun so that its spray covers the world point.
    void sprayAt(Vec3 p, double over = 0.3) {
        drive->move({p.x - kSpray.x, p.y - kSpray.y, 0}, over);
    }
    void sprayOffAllMasks() {
        drive->press(obj("PaintGun")->position());
        for (int i = 1; i <= 6; ++i) sprayAt(obj("Mask" + std::to_string(i))->position());
    }
    float overlayAlpha(int i) { return obj("CarBodyColors")->child(i)->sprite().color.a; }
};

struct Swipe {
    float pixels;
    int frames;
    bool sound;
};

class WheelSwipes : public Paint, public ::testing::WithParamInterface<Swipe> {};

// Each frame turns the wheel by frame time x (pixels this step x frame time) x -210
// degrees; a step of 60 pixels at 60 frames a second passes the sound's threshold.
TEST_P(WheelSwipes, TheTouchPadTurnsTheWheelByThePixelsOfEachDragStep) {
    const Swipe s = GetParam();
    const float dt = drive->frameTime();
    swipe(s.pixels, s.frames);
    EXPECT_NEAR(wheel()->localEulerAngles().z, -210 * dt * dt * s.pixels, 0.05);
    EXPECT_EQ(plays("WheelSound") > 0, s.sound);
}

INSTANTIATE_TEST_SUITE_P(Swipes, WheelSwipes,
                         testing::Values(Swipe{300, 10, false}, Swipe{-300, 10, false}, Swipe{1200, 20, true},
                                         Swipe{-1200, 20, true}, Swipe{1200, 60, false}));

TEST_F(Paint, ThePointerKeepsTheLastSegmentThatEnteredIt) {
    EXPECT_EQ(paint()->ColorVal, 0);  // the top segment is under the pointer from the start
    turnTo(3);
    EXPECT_EQ(paint()->ColorVal, 3);
    wheel()->setLocalEulerAngles({0, 0, 3.5f * kSegment});  // between two segments
    drive->wait(0.1);
    EXPECT_EQ(paint()->ColorVal, 3);
    turnTo(6);
    EXPECT_EQ(paint()->ColorVal, 6);
}

TEST_F(Paint, ASegmentThatIsNoColourLeavesTheColour) {
    turnTo(2);
    for (const char* name : {"blue", "2x", "9", "-1"}) {
        eng::GameObject* fake = world->createObject(name, wheel());
        fake->add<eng::BoxCollider>()->isTrigger = true;
        fake->setPosition(obj("Arrow")->position() + Vec3{0, -0.75f, 0});
        drive->wait(0.1);
        EXPECT_EQ(paint()->ColorVal, 2) << name;
        fake->destroy();
    }
}

TEST_F(Paint, ConfirmStoresTheColourOnceAndBringsTheCar) {
    turnTo(4);
    drive->tap("ArrowBtn");
    drive->wait(0.2);
    drive->tap("ArrowBtn");  // again, while the wheel shrinks
    drive->wait(0.5);
    EXPECT_FALSE(obj("WheelScene"));
    EXPECT_FALSE(obj("TouchLayer"));
    EXPECT_EQ(GameManager::Instance().Color, 4);
    EXPECT_TRUE(obj("CarBodyColors")->child(4)->activeSelf());
    EXPECT_EQ(plays("CarSound"), 1);
    drive->wait(3.5);
    EXPECT_NEAR(obj("Cars")->localPosition().x, -0.06f, 1e-3);
    EXPECT_TRUE(obj("Board")->button().enabled());
}

TEST_F(Paint, TheSprayShowsOnlyInTheWorkAreaAndTakesTheMasksOff) {
    turnTo(1);
    confirm();
    handOutGun();
    eng::GameObject* gun = obj("PaintGun");
    ASSERT_TRUE(gun->get<PaintDrag>());
    EXPECT_TRUE(gun->get<game::ScaleBtnEffect>());
    EXPECT_NEAR(gun->localPosition().x, 3.9756f, 1e-3);

    drive->press(gun->position());
    drive->move({0, 0, 0}, 0.2);
    EXPECT_TRUE(gun->child(5)->activeSelf());
    EXPECT_TRUE(gun->child(1)->activeSelf());
    EXPECT_NEAR(gun->position().z, -0.87f, 1e-4);
    EXPECT_TRUE(obj("ShowerSound")->audio().isPlaying());
    drive->move({5.2f, 0, 0}, 0.1);  // out of the area
    EXPECT_FALSE(gun->child(5)->activeSelf());
    EXPECT_FALSE(gun->child(1)->activeSelf());
    EXPECT_FALSE(obj("ShowerSound")->audio().isPlaying());
    drive->release();

    sprayOffAllMasks();
    EXPECT_EQ(obj("Masked")->childCount(), 0);
    EXPECT_EQ(obj("Dummy")->childCount(), 6);
    EXPECT_TRUE(PaintDrag::PaintBool);
    drive->release();
    EXPECT_TRUE(near(gun->localPosition(), gun->get<PaintDrag>()->Pos));
    EXPECT_FALSE(gun->child(5)->activeSelf());
}

TEST_F(Paint, OnlyMovingStrokesAfterTheLastMaskDeepenEveryOverlay) {
    confirm();
    handOutGun();
    drive->press(obj("PaintGun")->position());
    const Vec3 mask = obj("Mask1")->position();
    sprayAt({mask.x, 3.5f, 0});  // over the top, out of the work area, and down onto one mask
    sprayAt(mask);
    drive->wiggle(2);
    ASSERT_GT(obj("Masked")->childCount(), 0);  // masks left: no deepening
    EXPECT_NEAR(overlayAlpha(0), 0.47f, 1e-4);
    sprayOffAllMasks();
    const float before = overlayAlpha(3);
    drive->wait(1);  // held still
    EXPECT_EQ(overlayAlpha(3), before);
    drive->wiggle(2);
    for (int i = 0; i < kColours; ++i) EXPECT_GT(overlayAlpha(i), before) << i;
    // Released part-way, the next strokes go on from the alpha reached.
    drive->release();
    const float reached = overlayAlpha(0);
    drive->press(obj("PaintGun")->position());
    sprayAt({0, -0.5f, 0});
    EXPECT_GE(overlayAlpha(0), reached);
}

}  // namespace
