// The drag protocol on a fixture scene: a placement tool built on the protocol's default
// steps, the movement detector, the events, and the item-matching piece.
#include "tests/game/game_world.h"

#include "engine/audio/audio_source.h"
#include "engine/physics/box_collider.h"
#include "engine/render/sprite_renderer.h"
#include "game/core/tool/item_drag.h"
#include "game/core/tool/put_away.h"
#include "game/core/station/pulse.h"
#include "game/core/tool/tool_drag.h"

namespace {

using namespace gametest;
using eng::Vec3;

// A placement tool with nothing of its own: it records what the protocol tells it.
class PlacementTool : public game::ToolDrag {
public:
    // Static, because a completed tool takes its component off the hammer and the count must still
    // be readable then. The values also outlast a test, so the fixture clears them.
    static inline int placedCount = 0;
    static inline std::vector<bool> movingSteps;

protected:
    void dragStep() override {
        // Recorded before the default step, since that step may place the tool and end the drag;
        // the completing step is thus in the list too.
        movingSteps.push_back(moving());
        ToolDrag::dragStep();
    }
    void placed() override { ++placedCount; }
};

class ToolDragTest : public testing::Test {
protected:
    // Two frames at the end let the added components start before a test presses. The pulse is
    // added here so that its freezing and resuming can be checked.
    explicit ToolDragTest(float frameTime = 1.0f / 60) : w(kFixtures, frameTime) {
        PlacementTool::placedCount = 0;
        PlacementTool::movingSteps.clear();
        EXPECT_TRUE(w.world->loadSceneNow("Tools"));
        hammer = w.obj("Hammer");
        tool = hammer->add<PlacementTool>();
        hammer->addBehaviour("ScaleBtnEffect");
        w.drive->frames(2);
    }
    // The placeholder's alpha tells the state: 0 at rest, 0.5 while the tool is held, 1 once it is
    // placed.
    float hint() { return w.obj("PHammer")->sprite().color.a; }
    // Looks the component up again rather than testing `tool`, which is not cleared when the
    // component goes.
    bool hammerHeld() { return hammer->get<PlacementTool>() != nullptr; }

    GameWorld w;
    eng::GameObject* hammer = nullptr;
    PlacementTool* tool = nullptr;
};

TEST_F(ToolDragTest, PressAndReleaseInPlaceShowsTheHintFreezesThePulseAndGoesHomeUnchanged) {
    w.world->screen().cursorVisible = false;
    w.drive->press(hammer->position());
    EXPECT_EQ(hammer->sprite().sortingOrder, 50);
    EXPECT_FLOAT_EQ(hint(), 0.5f);
    EXPECT_TRUE(w.obj("TouchSound")->audio().isPlaying());
    Vec3 frozen = hammer->localScale();
    w.drive->frames(5);
    EXPECT_EQ(hammer->localScale(), frozen);

    w.drive->release();
    EXPECT_TRUE(w.world->screen().cursorVisible);
    EXPECT_EQ(hammer->sprite().sortingOrder, 5);
    EXPECT_FLOAT_EQ(hint(), 0);
    EXPECT_TRUE(near(hammer->localPosition(), {-3, 0, 0}));
    EXPECT_TRUE(hammerHeld());
    EXPECT_EQ(PlacementTool::placedCount, 0);
    w.drive->frames(3);
    EXPECT_NE(hammer->localScale(), frozen);  // the pulse goes on
}

TEST_F(ToolDragTest, PlacementToolCompletesOnTheFirstDragStepWithinReachEvenWhileMoving) {
    w.drive->press(hammer->position());
    // Straight through the placeholder at (2, 0) and on, in steps of 7/24: the steps land
    // 0.625, 0.333 and 0.042 away from it.
    w.drive->move({4, 0, 0}, 24.0 / 60);
    // The sixteenth step stands at -3 + 16 * 7 / 24 = 1.667, which is 0.333 from the placeholder
    // and the first under 0.5. The seventeenth would be 0.042 away, so the distance below tells
    // which step completed it.
    EXPECT_EQ(PlacementTool::placedCount, 1);
    EXPECT_FALSE(hammerHeld());
    float d = eng::distance(hammer->position(), w.obj("PHammer")->position());
    EXPECT_LT(d, 0.5f);
    EXPECT_GT(d, 0.3f);  // the first step inside, not a later one
    EXPECT_FLOAT_EQ(hint(), 1);
    EXPECT_EQ(hammer->sprite().sortingOrder, 5);

    // Finished during the drag: no release reaches it, it stays, its pulse stays frozen.
    Vec3 at = hammer->position(), scale = hammer->localScale();
    w.drive->release();
    w.drive->frames(5);
    EXPECT_EQ(hammer->position(), at);
    EXPECT_EQ(hammer->localScale(), scale);
    EXPECT_FLOAT_EQ(hint(), 1);
}

TEST_F(ToolDragTest, PlacementToolNeverCompletesOnRelease) {
    w.drive->press(hammer->position());
    w.drive->move({0, 0, 0}, 0.2);
    // Let go right over the placeholder, with no drag step there.
    Vec3 over{2.1f, 0, 0};
    // Move and release are queued for the same frame, so no drag step runs at the new place. The
    // point is 0.1 from the placeholder, well within reach: a check made on release would place
    // the tool.
    w.world->pushPointer({eng::PointerEvent::Type::Move, w.world->camera().worldToScreen(over)});
    w.world->pushPointer({eng::PointerEvent::Type::Up, w.world->camera().worldToScreen(over)});
    w.drive->frames(1);
    EXPECT_EQ(PlacementTool::placedCount, 0);
    EXPECT_TRUE(hammerHeld());
    EXPECT_TRUE(near(hammer->localPosition(), {-3, 0, 0}));
    EXPECT_FLOAT_EQ(hint(), 0);
}

TEST_F(ToolDragTest, EventsReachTheirObserversUntilRemoved) {
    int downs = 0, moves = 0, ups = 0, gone = 0;
    tool->ActionDownEvent.add([&] { ++downs; });
    tool->ActionMoveEvent.add([&] { ++moves; });
    auto h = tool->ActionMoveEvent.add([&] { ++gone; });
    tool->ActionUpEvent.add([&] { ++ups; });
    tool->ActionMoveEvent.remove(h);
    w.drive->press(hammer->position());
    w.drive->move({-2, 1, 0}, 4.0 / 60);
    w.drive->release();
    EXPECT_EQ(downs, 1);
    // 4 / 60 s is four frames at this frame time, one event each; press and release add none.
    EXPECT_EQ(moves, 4);
    EXPECT_EQ(ups, 1);
    EXPECT_EQ(gone, 0);
}

class MovementDetector : public ToolDragTest, public testing::WithParamInterface<float> {
protected:
    MovementDetector() : ToolDragTest(GetParam()) {}
};

TEST_P(MovementDetector, CountsEverySecondStepOfAMovementAndNeverAStillFinger) {
    w.drive->press(hammer->position());
    // The duration scales with the frame time, so there are eight moving steps at either rate,
    // then six still ones. The press adds no step, which gives the fourteen entries below.
    w.drive->move({-1, 1, 0}, 8 * w.drive->frameTime());
    w.drive->frames(6);
    std::vector<bool> want = {false, true, false, true, false, true, false, true,
                              false, false, false, false, false, false};
    EXPECT_EQ(PlacementTool::movingSteps, want);
}

// Both rates must give the same pattern, which shows that the detector goes by steps and not by
// seconds.
INSTANTIATE_TEST_SUITE_P(FrameTimes, MovementDetector, testing::Values(1.0f / 60, 1.0f / 30));

// The item-matching piece "Item1" and its silhouette "Pitem1" at (2, -2).
class ItemPiece : public testing::Test {
protected:
    ItemPiece() : w(kFixtures) {
        EXPECT_TRUE(w.world->loadSceneNow("Tools"));
        item = w.obj("Item1");
        // Gives the wobble time to tilt the piece; the press test needs a non-zero angle to see it
        // reset.
        w.drive->frames(20);
    }
    float silhouette() { return w.obj("Pitem1")->sprite().color.a; }

    GameWorld w;
    eng::GameObject* item = nullptr;
};

TEST_F(ItemPiece, PressStopsTheWobbleAndShowsTheSilhouetteReleaseRestoresBoth) {
    ASSERT_NE(item->localEulerAngles().z, 0);
    w.drive->press(item->position());
    EXPECT_EQ(item->get<game::ButtonEffect>(), nullptr);
    // A tween left behind would turn the piece again while it is held.
    EXPECT_FALSE(w.world->tweens().hasTween(item));
    EXPECT_EQ(item->localEulerAngles().z, 0);
    EXPECT_EQ(item->sprite().sortingOrder, 50);
    EXPECT_FLOAT_EQ(silhouette(), 0.5f);
    EXPECT_EQ(w.plays("ClickSound"), 1);
    EXPECT_EQ(w.plays("TouchSound"), 0);

    w.drive->move({0, -2, 0}, 0.1);
    w.drive->release();
    EXPECT_TRUE(near(item->localPosition(), {-3, -2, 0}));
    EXPECT_EQ(item->sprite().sortingOrder, 5);
    EXPECT_FLOAT_EQ(silhouette(), 0);
    EXPECT_NE(item->get<game::ButtonEffect>(), nullptr);
    w.drive->frames(3);
    EXPECT_NE(item->localEulerAngles().z, 0);
}

TEST_F(ItemPiece, MatchesOnlyWhenStrictlyCloserThanThreeTenthsDuringTheDrag) {
    struct Case { Vec3 offset; bool matches; };
    // The third offset is 0.29 * 1.41 = 0.41 away in a straight line and still matches, so the
    // limit of 0.3 holds for x and y separately. It stands last because a match takes the drag off
    // the piece, and no later case could pick it up.
    for (Case c : {Case{{0.31f, 0, 0}, false}, Case{{0, -0.31f, 0}, false}, Case{{0.29f, 0.29f, 0}, true}}) {
        // Around the silhouette, then in along the offset's own direction.
        Vec3 target = Vec3{2, -2, 0} + c.offset;
        w.drive->press(item->position());
        w.drive->move({0, 1, 0}, 0.1);
        // Starts three offsets out and comes in along the same line, so no step of this approach
        // is nearer than the target; in the first case x goes from 2.93 to 2.31.
        w.drive->move(target + c.offset * 2, 0.2);
        w.drive->move(target, 0.2);
        w.drive->frames(2);
        EXPECT_EQ(item->parent() == w.obj("Done"), c.matches) << c.offset.x << ", " << c.offset.y;
        w.drive->release();
    }
    // Without drag and collider the matched piece cannot be taken up again; its picture is
    // transparent and the silhouette, now opaque, stands in for it.
    EXPECT_EQ(item->get<game::Drag>(), nullptr);
    EXPECT_EQ(item->get<eng::BoxCollider>(), nullptr);
    EXPECT_FLOAT_EQ(item->sprite().color.a, 0);
    EXPECT_FLOAT_EQ(silhouette(), 1);
    EXPECT_EQ(w.plays("ParSound"), 1);
    EXPECT_TRUE(near(item->position(), {2.29f, -1.71f, 0}, 0.01f));  // it stays where it matched
}

TEST_F(ItemPiece, NeverMatchesOnRelease) {
    w.drive->press(item->position());
    w.drive->move({0, -2, 0}, 0.1);
    Vec3 on{2, -2, 0};
    w.world->pushPointer({eng::PointerEvent::Type::Move, w.world->camera().worldToScreen(on)});
    w.world->pushPointer({eng::PointerEvent::Type::Up, w.world->camera().worldToScreen(on)});
    w.drive->frames(1);
    EXPECT_NE(item->get<game::Drag>(), nullptr);
    EXPECT_NE(item->parent(), w.obj("Done"));
    EXPECT_TRUE(near(item->localPosition(), {-3, -2, 0}));
}

// A used tool is parked hidden at once; where its work ended a drawn picture of it fades
// out in 0.3 s of game time; slid in again, it shows with its own alpha.
TEST_F(ToolDragTest, AUsedToolIsParkedHiddenWhileItsPictureFadesWhereItWorked) {
    const Vec3 worked{1.5f, 0.5f, 0}, parking{3.8f, -4.4f, 0};
    hammer->setPosition(worked);
    // Not 1, so that bringing the tool back at full alpha instead of its own would be noticed.
    hammer->sprite().setAlpha(0.8f);
    // Collects the alphas of drawn items that have the hammer's art and lie at the work place.
    // Once the hammer is parked elsewhere, what is found there is the fading picture.
    auto pictures = [&] {
        std::vector<float> alphas;
        for (const eng::DrawItem& d : w.world->drawList().items)
            if (d.art == hammer->sprite().art && near(Vec3{d.center.x, d.center.y, 0}, worked)) alphas.push_back(d.color.a);
        return alphas;
    };
    game::putAway(hammer, parking);
    EXPECT_TRUE(near(hammer->localPosition(), parking));
    EXPECT_FLOAT_EQ(hammer->sprite().color.a, 0);
    EXPECT_EQ(pictures(), std::vector<float>{0.8f});
    w.drive->wait(0.15);
    ASSERT_EQ(pictures().size(), 1u);
    EXPECT_NEAR(pictures()[0], 0.4f, 0.03f);
    w.drive->wait(0.2);
    EXPECT_TRUE(pictures().empty());
    EXPECT_FLOAT_EQ(hammer->sprite().color.a, 0);

    game::bringBack(hammer);
    EXPECT_FLOAT_EQ(hammer->sprite().color.a, 0.8f);
    EXPECT_EQ(hammer->get<game::PutAway>(), nullptr);
    game::bringBack(hammer);  // a tool not put away is left as it is
    EXPECT_FLOAT_EQ(hammer->sprite().color.a, 0.8f);
}

}  // namespace
