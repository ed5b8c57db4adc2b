// The hand over the next thing to touch, in the washing station: it waits for the board's
// own hand to go, stands over the first armed tool button as the bar slides up, bobs, lets
// the press through to the button, and moves on to the tool the button hands out.
#include "tests/game/game_world.h"

#include <algorithm>
#include <functional>

#include "engine/input/pointer_router.h"
#include "engine/physics/box_collider.h"
#include "engine/render/sprite_renderer.h"
#include "game/core/station/next_touch_hand.h"
#include "game/core/station/pulse.h"

namespace {

using namespace gametest;

// Where the hand's object stands over a target: a little right, above its top edge.
eng::Vec3 over(eng::GameObject* target, float height) {
    // The height is the target's unscaled one and the scale is read on each call, so a pulsing
    // target is followed as it grows. For a button at (2, -3) with height 1.1 and scale 1 the
    // result is (2.05, -2.03): 0.55 to the top edge plus 0.42.
    eng::Vec3 p = target->position();
    return {p.x + 0.05f, p.y + height * target->worldScale().y / 2 + 0.42f, 0};
}

// The hint object carries the position over the target, while its first child is the visible hand
// that bobs and is switched on and off. Both are looked up once, so a view is good only for as
// long as its scene stays loaded.
struct HandView {
    Washing& w;
    eng::GameObject* hint = w.obj("NextHint");
    eng::GameObject* hand = w.obj("NextHint")->child(0);
    bool shows() const { return hand->activeInTree(); }
    float gap(eng::GameObject* target, float height) const {
        // The larger of the two axis errors, so one limit bounds both x and y.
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
    // Taken while the bar is still sliding, so the rise measured after the loop proves that the
    // hand was following a moving button.
    float startY = water->position().y;
    std::vector<float> bob;
    for (int i = 0; i < 120; ++i) {
        w.drive->frames(1);
        ASSERT_TRUE(h.shows()) << "frame " << i;
        // Checked in each frame and not just at the end: a hand that trailed the bar by a frame
        // would fail here.
        EXPECT_LT(h.gap(water, 1.1f), 1e-3f) << "frame " << i;
        // The child's local height leaves out the slide of the bar, so only the bob is measured.
        bob.push_back(h.hand->localPosition().y);
    }
    EXPECT_GT(water->position().y - startY, 0.1f) << "the bar slid up under the hand";
    auto [low, high] = std::minmax_element(bob.begin(), bob.end());
    EXPECT_NEAR(*high - *low, 0.1f, 0.03f) << "it bobs by a tenth";

    // A point inside both the hand and the button: the hand takes no press.
    eng::Vec3 top = water->position() + eng::Vec3{0, 0.5f, 0};
    // Guards the premise: if the point missed the hand, the press below would prove nothing. At
    // scale 1 the hint stands 0.97 above the button's centre and the point 0.5, so it lies 0.47
    // below the hint, within the 0.55 allowed before the bob is added.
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
    // The tool is taller than a button, hence 1.4 in place of 1.1.
    EXPECT_LT(h.gap(shower, 1.4f), 1e-3f) << "over the tool the button handed out";

    w.drive->press(shower->position());
    w.drive->frames(2);
    // Makes sure the tool is really held; otherwise the hidden hand below could have another
    // cause.
    ASSERT_EQ(w.world->input().pressed(), shower);
    EXPECT_FALSE(h.shows()) << "not under the finger that holds the tool";
    w.drive->release();
    w.drive->frames(2);
    // The tool was picked up but not used, so it is still the next thing to touch.
    EXPECT_TRUE(h.shows());
}

TEST(NextTouchHand, StaysAwayWhileTheBoardHandShows) {
    Washing w;
    HandView h{w};
    w.arrive();
    eng::GameObject* sponge = w.obj("SpongeBtn");
    // Armed by hand before the board is tapped, so there is a pulse to point at and only the
    // board's own hand can be what keeps this one away.
    game::armButton(sponge);
    w.drive->frames(3);
    EXPECT_FALSE(h.shows()) << "one hand at a time";
    w.drive->tap("Board");
    w.drive->frames(2);
    EXPECT_FALSE(w.obj("Indicators")->child(0)->activeSelf());
    // Two frames are enough for the board's hand to go, but the armed button is not yet in view,
    // so for a moment neither hand shows.
    EXPECT_FALSE(h.shows()) << "the bar is still below the view";
    w.drive->wait(0.32);
    EXPECT_TRUE(h.shows());
    // Tapping the board arms the water button too, but the sponge has pulsed for longer and the
    // earliest pulse leads.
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
    // Added before the sponge is armed, so this pulse comes first in the order and the hand has to
    // pass over it.
    parked->addBehaviour("ScaleBtnEffect");
    eng::GameObject* sponge = w.obj("SpongeBtn");
    game::armButton(sponge);
    w.drive->tap("Board");
    w.drive->wait(0.32);
    EXPECT_TRUE(h.shows());
    EXPECT_LT(h.gap(sponge, 1.1f), 1e-3f);
    for (const char* button : {"SpongeBtn", "WaterBtn"}) {
        game::removePulse(w.obj(button));
        // Removing the pulse alone would not do: an enabled button is a target even without one,
        // as the touch pad test shows.
        w.obj(button)->button().setEnabled(false);
    }
    w.drive->frames(1);
    EXPECT_FALSE(h.shows()) << "only the parked pulse is left";
}

namespace {

// The pointer is followed without a check, so this works only in a scene whose NextHint has the
// behaviour.
game::NextTouchHand& handOf(Washing& w) { return *w.obj("NextHint")->get<game::NextTouchHand>(); }

// The first tool button armed, with the hand over it.
eng::GameObject* waterArmed(Washing& w) {
    w.arrive();
    w.drive->tap("Board");
    w.drive->wait(0.4);
    eng::GameObject* water = w.obj("WaterBtn");
    // An EXPECT because gtest's ASSERT macros return without a value and cannot be used in a
    // function that returns one.
    EXPECT_EQ(handOf(w).target(), water);
    return water;
}

TEST(NextTouchHand, PassesOverAPulseTheChildCannotTouchThere) {
    // Each case starts from a hand that is properly on the water button and spoils one thing, so a
    // lost target can be put down to that change.
    struct Case {
        const char* what;
        std::function<void(Washing&, eng::GameObject*)> spoil;
    };
    const Case cases[] = {
        {"shrunk to nothing with its bar", [](Washing&, eng::GameObject* b) { b->parent()->setLocalScale({0.1f, 0.1f, 1}); }},
        {"slid out of view",
         [](Washing& w, eng::GameObject* b) {
             // The slide's tween has to be stopped first; while it runs it would go on setting the
             // bar's position and undo the move.
             w.world->tweens().stop(b->parent());
             b->parent()->setLocalPosition({0, -9, 0});
         }},
        {"under a close-up that takes the finger",
         [](Washing& w, eng::GameObject* b) {
             eng::GameObject* cover = w.world->createObject("Closeup");
             cover->setPosition(b->position());
             cover->add<eng::SpriteRenderer>()->sortingOrder = 40;
             // The collider is what takes the finger from the button; the sorting order above puts
             // the cover in front of it.
             cover->add<eng::BoxCollider>()->size = {3, 3, 1};
         }},
    };
    for (const Case& c : cases) {
        // A new world for each case, so that one spoiled scene does not leak into the next.
        Washing w;
        eng::GameObject* water = waterArmed(w);
        c.spoil(w, water);
        w.drive->frames(1);
        // Both are checked: the hand has given up its target, and the picture is hidden as well.
        EXPECT_EQ(handOf(w).target(), nullptr) << c.what;
        EXPECT_FALSE(w.obj("NextHint")->child(0)->activeSelf()) << c.what;
    }
}

TEST(NextTouchHand, DrawsAboveTheCloseUps) {
    Washing w;
    waterArmed(w);
    // Both hands, the board's and this one, must be at or above this layer to stay visible over an
    // opened close-up.
    EXPECT_GE(w.obj("NextHint")->child(0)->sprite().sortingOrder, game::NextTouchHand::kHintLayer);
    EXPECT_GE(w.obj("Indicators")->child(0)->sprite().sortingOrder, game::NextTouchHand::kHintLayer);
}

TEST(NextTouchHand, ShowsAPlacementToolsWayToItsSpotWithAGhostOfThePart) {
    Washing w;
    eng::GameObject* water = waterArmed(w);
    // The button stays enabled but no longer pulses, so the bolt's pulse takes precedence over it.
    game::removePulse(water);
    eng::GameObject* bolt = w.world->createObject("Bolt");
    bolt->setPosition({-3, -1, 0});
    bolt->add<eng::SpriteRenderer>()->size = {0.6f, 0.6f};
    bolt->add<eng::BoxCollider>()->size = {0.6f, 0.6f, 1};
    // Nothing in this test ties the spot to the bolt except its name, which is the tool's name
    // with a P in front. Both objects are in place before the behaviours are added.
    eng::GameObject* spot = w.world->createObject("PBolt");
    spot->setPosition({2, 1, 0});
    auto* part = spot->add<eng::SpriteRenderer>();
    part->art = "screw_0.svg";
    part->size = {0.5f, 0.7f};
    // Fully transparent, so any picture seen at the spot comes from the hand's ghost and not from
    // the placeholder.
    part->setColor({1, 1, 1, 0});
    bolt->addBehaviour("EngingeRapairingDrag");
    bolt->addBehaviour("ScaleBtnEffect");
    w.drive->frames(2);
    game::NextTouchHand& hand = handOf(w);
    ASSERT_EQ(hand.target(), bolt);
    eng::GameObject* hint = w.obj("NextHint");
    // The bolt's x of -3 plus the usual 0.05 to the right.
    EXPECT_NEAR(hint->position().x, -2.95f, 0.05f) << "it rests over the tool first";
    ASSERT_TRUE(hand.spot()->activeInTree());
    EXPECT_EQ(hand.spot()->sprite().art, "screw_0.svg") << "the spot shows the part that belongs there";
    EXPECT_LT(hand.spot()->sprite().color.a, 0.5f) << "faint, below what a press shows";
    EXPECT_LT(eng::distance(hand.spot()->position(), spot->position()), 1e-4f);
    EXPECT_EQ(part->color.a, 0) << "the placeholder itself is left as the tool protocol has it";
    w.drive->wait(1.5);
    // The spot is at (2, 1). The x offset is again 0.05, but the hand is now 0.5 above the centre,
    // where the fingertip meets the spot, instead of above a top edge.
    EXPECT_NEAR(hint->position().x, 2.05f, 0.05f) << "then slides to the spot";
    EXPECT_NEAR(hint->position().y, 1.5f, 0.05f) << "its fingertip on it";
    w.drive->wait(1);
    // A negative x means it is back on the bolt's side, so the slide repeats.
    EXPECT_LT(hint->position().x, 0) << "and starts over";

    w.drive->press(bolt->position());
    w.drive->frames(1);
    EXPECT_FALSE(hand.spot()->activeInTree()) << "the ghost gives way to the placeholder's own hint while held";
    w.drive->release();
}

TEST(NextTouchHand, SwipesOverATouchPadUntilItIsFirstSwipedThenGoesOnToAnEnabledButton) {
    Washing w;
    eng::GameObject* water = waterArmed(w);
    // Leaves the button enabled without a pulse: a target of last resort, which the hand returns
    // to at the end of the test.
    game::removePulse(water);
    eng::GameObject* pad = w.world->createObject("Pad");
    pad->setPosition({0, 0, 0});
    auto* look = pad->add<eng::SpriteRenderer>();
    look->size = {4, 4};
    look->sortingOrder = 40;
    pad->add<eng::BoxCollider>()->size = {4, 4, 1};
    pad->addBehaviour("TouchPad");
    w.drive->frames(2);
    game::NextTouchHand& hand = handOf(w);
    ASSERT_EQ(hand.target(), pad) << "before the button left enabled without its pulse";
    // Starting values beyond any place the hand reaches, so the first frame replaces both.
    float low = 9, high = -9;
    for (int i = 0; i < 150; ++i) {
        w.drive->frames(1);
        low = std::min(low, w.obj("NextHint")->position().x);
        high = std::max(high, w.obj("NextHint")->position().x);
    }
    // More than half of the pad's width of 4, which a bob or a small drift could not produce.
    EXPECT_GT(high - low, 2) << "the hand swipes across the pad";
    EXPECT_FALSE(hand.spot()->activeInTree()) << "a pad has no part to show";
    w.drive->press({0, 0, 0});
    // The press has to travel while held; this drag of one unit is the swipe that ends the hint.
    w.drive->move({1, 0, 0}, 0.2);
    w.drive->release();
    w.drive->frames(1);
    EXPECT_EQ(hand.target(), water) << "swiped once, the child knows";
}

}  // namespace
