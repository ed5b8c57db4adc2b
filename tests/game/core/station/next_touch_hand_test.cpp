// The hand over the next thing to touch, in the washing station: it waits for the board's
// own hand to go, stands over the first armed tool button as the bar slides up, bobs, lets
// the press through to the button, and moves on to the tool the button hands out.
#include "tests/game/game_world.h"

#include <algorithm>

#include "engine/input/pointer_router.h"
#include "game/core/station/pulse.h"

namespace {

using namespace gametest;

// Where the hand's object stands over a target: a little right, above its top edge.
eng::Vec3 over(eng::GameObject* target, float height) {
    eng::Vec3 p = target->position();
    return {p.x + 0.05f, p.y + height * target->worldScale().y / 2 + 0.42f, 0};
}

struct HandView {
    Washing& w;
    eng::GameObject* hint = w.obj("NextHint");
    eng::GameObject* hand = w.obj("NextHint")->child(0);
    bool shows() const { return hand->activeInTree(); }
    float gap(eng::GameObject* target, float height) const {
        return std::max(std::abs(hint->position().x - over(target, height).x), std::abs(hint->position().y - over(target, height).y));
    }
};

TEST(NextTouchHand, WaitsForTheBoardFollowsTheArmedButtonLetsThePressThroughAndMovesOnToTheTool) {
    Washing w;
    HandView h{w};
    w.arrive();
    EXPECT_TRUE(w.obj("Indicators")->child(0)->activeSelf());
    EXPECT_FALSE(h.shows()) << "nothing pulses yet";

    w.drive->tap("Board");
    w.drive->wait(0.32);
    eng::GameObject* water = w.obj("WaterBtn");
    ASSERT_NE(water->get<game::ScaleBtnEffect>(), nullptr);
    float startY = water->position().y;
    std::vector<float> bob;
    for (int i = 0; i < 120; ++i) {
        w.drive->frames(1);
        ASSERT_TRUE(h.shows()) << "frame " << i;
        EXPECT_LT(h.gap(water, 1.1f), 1e-3f) << "frame " << i;
        bob.push_back(h.hand->localPosition().y);
    }
    EXPECT_GT(water->position().y - startY, 0.1f) << "the bar slid up under the hand";
    auto [low, high] = std::minmax_element(bob.begin(), bob.end());
    EXPECT_NEAR(*high - *low, 0.1f, 0.03f) << "it bobs by a tenth";

    // A point inside both the hand and the button: the hand takes no press.
    eng::Vec3 top = water->position() + eng::Vec3{0, 0.5f, 0};
    EXPECT_GT(top.y, h.hand->position().y - 0.55f) << "the point is under the hand";
    w.drive->press(top);
    w.drive->release();
    w.drive->frames(2);
    EXPECT_FALSE(w.enabled("WaterBtn")) << "the button took the tap";
    EXPECT_FALSE(h.shows()) << "nothing pulses while the tool slides in";

    w.drive->wait(1.1);
    eng::GameObject* shower = w.obj("Tools/Shower");
    ASSERT_NE(shower->get<game::ScaleBtnEffect>(), nullptr);
    EXPECT_TRUE(h.shows());
    EXPECT_LT(h.gap(shower, 1.4f), 1e-3f) << "over the tool the button handed out";

    w.drive->press(shower->position());
    w.drive->frames(2);
    ASSERT_EQ(w.world->input().pressed(), shower);
    EXPECT_FALSE(h.shows()) << "not under the finger that holds the tool";
    w.drive->release();
    w.drive->frames(2);
    EXPECT_TRUE(h.shows());
}

TEST(NextTouchHand, StaysAwayWhileTheBoardHandShows) {
    Washing w;
    HandView h{w};
    w.arrive();
    eng::GameObject* sponge = w.obj("SpongeBtn");
    game::armButton(sponge);
    w.drive->frames(3);
    EXPECT_FALSE(h.shows()) << "one hand at a time";
    w.drive->tap("Board");
    w.drive->frames(2);
    EXPECT_FALSE(w.obj("Indicators")->child(0)->activeSelf());
    EXPECT_FALSE(h.shows()) << "the bar is still below the view";
    w.drive->wait(0.32);
    EXPECT_TRUE(h.shows());
    EXPECT_LT(h.gap(sponge, 1.1f), 1e-3f);
}

}  // namespace

TEST(NextTouchHand, PassesOverAPulseParkedOutsideTheView) {
    // A used tool parks below the view with its pulse still on: the hand goes on to the
    // next pulse that shows.
    Washing w;
    HandView h{w};
    w.arrive();
    eng::GameObject* parked = w.world->createObject("Parked");
    parked->setPosition({3.8f, -4.4f, 0});
    parked->addBehaviour("ScaleBtnEffect");
    eng::GameObject* sponge = w.obj("SpongeBtn");
    game::armButton(sponge);
    w.drive->tap("Board");
    w.drive->wait(0.32);
    EXPECT_TRUE(h.shows());
    EXPECT_LT(h.gap(sponge, 1.1f), 1e-3f);
    game::removePulse(sponge);
    game::removePulse(w.obj("WaterBtn"));
    w.drive->frames(1);
    EXPECT_FALSE(h.shows()) << "only the parked pulse is left";
}
