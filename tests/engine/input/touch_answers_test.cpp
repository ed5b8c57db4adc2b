// A press that nothing can use is answered too: a locked button jiggles, a thing in a named
// group answers as the whole group, anything else that shows wobbles, each
// with its sound; backdrops and what lies under a shade stay still, and the motion is only
// drawn; after a locked button's jiggle a hand points from it to the right one.
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/audio_source.h"
#include "engine/input/button.h"
#include "tests/engine/world_fixture.h"

namespace {

using namespace enginetest;
using Motion = eng::TouchAnswers::Motion;

// Without a collider, a picture can't catch a press in the usual way; tests that need it to add
// one themselves.
eng::GameObject* picture(eng::World& w, const std::string& name, eng::Vec2 size, int order = 0,
                         eng::GameObject* parent = nullptr) {
    eng::GameObject* o = w.createObject(name, parent);
    auto* s = o->add<eng::SpriteRenderer>();
    s->art = "thing.svg";
    s->size = size;
    s->sortingOrder = order;
    return o;
}

// An object that is there but not answering gives "", a path not in the dump gives "?". A mistyped
// path therefore can't pass the check that an answer is over.
std::string answerIn(const nlohmann::json& dump, const std::string& path) {
    for (const auto& o : dump["objects"])
        if (o["path"] == path) return o.value("answer", "");
    return "?";
}

TEST(TouchAnswers, WhatNothingCanUseAnswersWithASoundAndADrawnMotion) {
    // Each case builds its own scene around the origin, where the press lands. `answerer` is a
    // path in the dump, and `sound` is also the name of the object that plays it.
    struct Case {
        const char* what;
        std::function<void(eng::World&)> build;
        const char* answerer;  // "" when nothing answers
        const char* motion;
        const char* sound;
    };
    const Case cases[] = {
        {"a locked button jiggles",
         [](eng::World& w) {
             eng::GameObject* b = picture(w, "Tool", {1, 1});
             b->add<eng::BoxCollider>();
             b->add<eng::Button>()->setEnabled(false);
         },
         "Tool", "jiggle", "nope"},
        {"a picture with no collider wobbles", [](eng::World& w) { picture(w, "Tree", {1, 2}); }, "Tree", "wobble", "boing"},
        {"a part of a car answers as the whole car",
         [](eng::World& w) {
             // The press falls on Body, two levels down, but the name registered with `answerAs`
             // is Cars. The answer has to climb past CarRed and show on Cars alone.
             eng::GameObject* cars = w.createObject("Cars");
             eng::GameObject* car = w.createObject("CarRed", cars);
             picture(w, "Body", {3, 1.5f}, 5, car);
         },
         "Cars", "bounce", "honk"},
        {"the topmost picture answers",
         [](eng::World& w) {
             // Both pictures cover the origin; order 4 beats order 1, so Wall must stay still.
             picture(w, "Wall", {3, 3}, 1);
             picture(w, "Sign", {1, 1}, 4);
         },
         "Sign", "wobble", "boing"},
        {"a backdrop stays still", [](eng::World& w) { picture(w, "Sky", {12, 7}); }, "", "", ""},
        {"what lies under a shade that takes the press stays still",
         [](eng::World& w) {
             // This tree would wobble if it stood alone. The shade's collider takes the press
             // first because its label, at order 70, ranks above the tree's 3.
             picture(w, "Tree", {1, 2}, 3);
             eng::GameObject* shade = w.createObject("Shade");
             shade->add<eng::BoxCollider>()->size = {12, 7, 1};
             shade->add<eng::TextLabel>()->sortingOrder = 70;
         },
         "", "", ""},
        {"an enabled button is used, not answered",
         [](eng::World& w) {
             eng::GameObject* b = picture(w, "Play", {1, 1});
             b->add<eng::BoxCollider>();
             b->add<eng::Button>();
         },
         "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TracedWorld fresh;
        eng::World& w = fresh.world;
        // The answers are set on the world before the scene is built and pressed; all three kinds
        // are set for every case, so a wrong choice shows up as a wrong motion or sound.
        eng::TouchAnswers& answers = w.input().touchAnswers();
        answers.locked = {"nope", Motion::Jiggle};
        answers.scenery = {"boing", Motion::Wobble};
        answers.answerAs("Cars", {"honk", Motion::Bounce});
        c.build(w);
        // One frame to start the objects before they are pressed.
        w.frame(kFrame);
        press(w, {0, 0, 0});
        w.frame(kFrame);
        release(w, {0, 0, 0});
        // The answer has to outlast the release: it is read from the dump a few frames after the
        // finger is up.
        frames(w, 6);
        const nlohmann::json dump = w.dump();
        int answering = 0;
        // Counts every object with an answer, so a group whose parts answered as well as the group
        // itself would give more than 1.
        for (const auto& o : dump["objects"]) answering += o.contains("answer");
        eng::GameObject* player = w.tryFind(std::string("TouchAnswers/") + c.sound);
        if (std::string(c.answerer).empty()) {
            EXPECT_EQ(answering, 0);
            // The parent of the sound players is made only when an answer sounds, so its absence
            // shows that the press made no sound here.
            EXPECT_EQ(w.tryFind("TouchAnswers"), nullptr) << "no answer sounded";
            continue;
        }
        EXPECT_EQ(answering, 1);
        EXPECT_EQ(answerIn(dump, c.answerer), c.motion);
        ASSERT_NE(player, nullptr);
        EXPECT_TRUE(player->audio().isPlaying());
        // The frames above already used part of the answer's time, so a full `kSeconds` more is
        // sure to pass its end.
        seconds(w, eng::TouchAnswers::kSeconds);
        EXPECT_EQ(answerIn(w.dump(), c.answerer), "") << "over after half a second";
    }
}

TEST(TouchAnswers, TheMotionIsDrawnAboutTheAnswererWithWhatItHoldsAndLeavesItsTransformAlone) {
    TracedWorld fresh;
    eng::World& w = fresh.world;
    w.input().touchAnswers().answerAs("Cars", {"", Motion::Bounce});
    eng::GameObject* car = w.createObject("Cars");
    // Body is centred on the car and 3 wide, so the press at (1, 0) hits it; the wheel, at (2,
    // -0.6), is clear of the finger.
    car->setPosition({1, 0, 0});
    eng::GameObject* body = picture(w, "Body", {3, 1.5f}, 5, car);
    eng::GameObject* wheel = picture(w, "Wheel", {0.6f, 0.6f}, 6, car);
    wheel->setLocalPosition({1, -0.6f, 0});
    w.frame(kFrame);
    press(w, {1, 0, 0});
    // The finger is still down here: the motion starts with the press and doesn't wait for the
    // release.
    seconds(w, 0.15f);
    auto items = w.drawList().items;
    ASSERT_EQ(items.size(), 2u);
    EXPECT_GT(items[0].center.y, 0.1f) << "the car is up in its hop";
    EXPECT_NEAR(items[1].center.y - items[0].center.y, -0.6f, 0.08f) << "its wheel with it";
    EXPECT_EQ(car->position().y, 0) << "only drawn";
    EXPECT_EQ(body->localScale().x, 1);
    release(w, {1, 0, 0});
    seconds(w, eng::TouchAnswers::kSeconds);
    items = w.drawList().items;
    // Once the motion is over, body height and width are back at exactly the values they were
    // given.
    EXPECT_FLOAT_EQ(items[0].center.y, 0);
    EXPECT_FLOAT_EQ(items[0].size.x, 3);
}

// The locked "Tool" at the origin and the thing to touch now, "Right", at (3, 1); the
// pointer asks for `right` at the press.
struct PointScene {
    // `fresh` must stay above `w`: members are initialised in the order they are declared, and `w`
    // refers into it.
    TracedWorld fresh;
    eng::World& w = fresh.world;
    eng::GameObject* tool = nullptr;
    eng::GameObject* right = nullptr;
    eng::GameObject* asked = nullptr;  // what rightOne answers
    explicit PointScene() {
        tool = picture(w, "Tool", {1, 1});
        tool->add<eng::BoxCollider>();
        tool->add<eng::Button>()->setEnabled(false);
        right = picture(w, "Right", {1, 2});
        right->setPosition({3, 1, 0});
        right->add<eng::BoxCollider>();
        right->add<eng::Button>();
        picture(w, "Tree", {1, 1})->setPosition({-3, 0, 0});
        asked = right;
        // The function reads `asked` through `this` when it is called, so a test can change the
        // answer after construction; for the same reason a scene must not be copied or moved. {0,
        // -0.5} puts the fingertip half a unit below the hand's centre, and 49 is its sorting
        // order.
        w.input().touchAnswers().pointer = {"hand.svg", {0.8f, 1}, {0, -0.5f}, 49, [this](eng::World&) { return asked; }};
        w.frame(kFrame);
    }
    // Press and release each get a frame, so a hand called up by the press has been there for two
    // frames when this returns.
    void tap(eng::Vec3 at) {
        press(w, at);
        w.frame(kFrame);
        release(w, at);
        w.frame(kFrame);
    }
    eng::GameObject* hand() { return w.tryFind("TouchAnswers/PointHand"); }
    // Gives "" both when there is no hand and when the hand has no target.
    std::string pointsAt() {
        const nlohmann::json dump = w.dump();
        for (const auto& o : dump["objects"])
            if (o["path"] == "TouchAnswers/PointHand") return o.value("pointsAt", "");
        return "";
    }
};

TEST(TouchAnswers, AfterALockedTapAHandSlidesFromItToTheRightOneTapsThereAndGoes) {
    PointScene s;
    s.tap({0, 0, 0});
    ASSERT_NE(s.hand(), nullptr);
    EXPECT_EQ(s.pointsAt(), "Right");
    // The fingertip starts on the locked tool's top edge...
    EXPECT_NEAR(s.hand()->position().x, 0, 1e-4);
    // Tool is 1 high, so its top edge is at 0.5; the tip hangs 0.5 below the hand's centre, which
    // puts the centre at 1.
    EXPECT_NEAR(s.hand()->position().y, 0.5f + 0.5f, 1e-4);
    EXPECT_EQ(s.hand()->get<eng::SpriteRenderer>()->sortingOrder, 49);
    // ...and rests on the right one's once it has slid.
    seconds(s.w, eng::TouchAnswers::kPointRest + eng::TouchAnswers::kPointSlide);
    EXPECT_NEAR(s.hand()->position().x, 3, 1e-3);
    // Right is 2 high around y = 1, so its top is at 2 and the hand's centre at 2.5.
    EXPECT_NEAR(s.hand()->position().y, 2 + 0.5f, 0.02f);
    seconds(s.w, eng::TouchAnswers::kPointTaps);
    EXPECT_EQ(s.hand(), nullptr) << "gone after its taps";
    // The hand's taps are a show, not input: they leave the button enabled and in its place.
    EXPECT_TRUE(s.right->get<eng::Button>()->enabled());
    EXPECT_EQ(s.right->position().y, 1) << "nothing moved but the hand";
}

TEST(TouchAnswers, NoHandWithoutARightOneOrForWhatIsNotLocked) {
    struct Case {
        const char* what;
        bool nothingToTouch;  // rightOne answers nullptr
        eng::Vec3 tapped;
    };
    // The points pick the target in the scene: the origin is Tool, (-3, 0) Tree and (3, 1) Right.
    // In the first case the locked tool is tapped just as in the test above, and only the null
    // answer keeps the hand away.
    const Case cases[] = {
        {"nothing to touch now", true, {0, 0, 0}},
        {"scenery only wobbles", false, {-3, 0, 0}},
        {"the right one itself is used", false, {3, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PointScene s;
        if (c.nothingToTouch) s.asked = nullptr;
        s.tap(c.tapped);
        EXPECT_EQ(s.hand(), nullptr);
    }
}

TEST(TouchAnswers, TheHandStopsWhenTheRightOneGoes) {
    PointScene s;
    s.tap({0, 0, 0});
    ASSERT_NE(s.hand(), nullptr);
    // Right goes while the hand is under way, and the hand must leave with it instead of running
    // through its slide and taps towards an object that is gone.
    s.right->destroy();
    frames(s.w, 2);
    EXPECT_EQ(s.hand(), nullptr);
}

}  // namespace

