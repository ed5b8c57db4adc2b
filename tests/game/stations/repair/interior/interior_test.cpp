// The interior repair station on the real content: the rubbish in any order and the
// basket, the screwdriver, both soldering passes with the same gun, the stitching and the
// station finish.
#include "tests/game/game_world.h"

#include <algorithm>

#include "engine/audio/audio_source.h"
#include "engine/physics/box_collider.h"
#include "engine/render/sprite_renderer.h"
#include "game/stations/repair/interior/interior_drag.h"
#include "game/stations/repair/interior/interior_repair_obj.h"

namespace {

using namespace gametest;
using eng::HeadlessDriver;
using game::InteriorDrag;
using game::InteriorRepairObj;

// Each name is an object name and, with "P" in front, the name of its placeholder, which is how
// place() finds the target. The first test holds back the last entry, so running the list both
// ways ends once with "Cup" and once with "BananaPeel".
const std::vector<std::string> kRubbish = {"BananaPeel", "Can", "Paper", "AppleCore", "Cup"};
// Where the finger holds the gun so that its tip is on the burst transistor.
const eng::Vec3 kGunOnTransistor{-0.72f, 0.17f, 0};

class Interior : public GameWorld {
public:
    Interior() {
        // A constructor cannot use the fatal ASSERT macros, which return from the function.
        // ADD_FAILURE records the failed load and execution goes on to the waits below.
        if (!world->loadSceneNow("6Interiors Repair")) ADD_FAILURE() << "6Interiors Repair did not load";
        drive->wait(3.6);
        drive->tap("Board");
        drive->wait(0.5);
    }
    // Carries a placement tool onto its placeholder and lets go.
    void place(std::string_view tool) {
        drive->press(HeadlessDriver::centre(obj(tool)));
        drive->move(HeadlessDriver::centre(obj("P" + std::string(tool))), 0.3);
        drive->release();
    }
    void clearRubbish(const std::vector<std::string>& order) {
        for (const std::string& r : order) place(r);
    }
    // The rubbish, the basket and the screw: the gun pulses.
    void openPanel() {
        clearRubbish(kRubbish);
        // The basket pauses for 1 s after the fifth piece and then travels away. The first test
        // finds the screwdriver's InteriorDrag after this same 2.5 s, so a shorter wait may leave
        // nothing to drag.
        drive->wait(2.5);
        place("ScreDiv");
        drive->tap("PScreDiv");
        drive->wait(1.4);
    }
    // Null means that the gun carries no InteriorDrag at the moment, though the object itself is
    // there. The tests read that as the end of a pass and a non-null result as an open one.
    InteriorDrag* gun() { return obj("SoldGun")->get<InteriorDrag>(); }
    // Progress runs at about 0.2 a second on the transistor, so the 4.7 s passed in by the tests
    // gives about 0.94, a little more than the 0.9 or so that completes a pass in the next test.
    void solder(double seconds) {
        drive->press(HeadlessDriver::centre(obj("SoldGun")));
        drive->move(kGunOnTransistor, 0.2);
        drive->wait(seconds);
        drive->release();
    }
    bool playing(std::string_view sound) { return obj(sound)->audio().isPlaying(); }
};

TEST(Interior, RubbishGoesInAnyOrderAndTheBasketLeavesAfterTheFifth) {
    std::vector<std::string> backwards(kRubbish.rbegin(), kRubbish.rend());
    for (const auto& order : {kRubbish, backwards}) {
        Interior w;
        auto* station = w.obj("Controller")->get<InteriorRepairObj>();
        std::vector<std::string> four(order.begin(), order.end() - 1);
        w.clearRubbish(four);
        w.drive->wait(2.0);
        EXPECT_EQ(station->count, 4);
        EXPECT_FLOAT_EQ(w.obj("Basket")->localPosition().y, -1.35f) << order[0] << " first";
        for (const std::string& r : four) {
            // The piece is expected to be inactive, so it is looked up through its parent with
            // findChild. The check on "TrashClean" below expects obj() to give null for something
            // hidden.
            EXPECT_FALSE(w.obj("CleanSce")->findChild(r, true)->activeSelf()) << r;
            EXPECT_FLOAT_EQ(w.obj("P" + r)->localPosition().y, 0) << "P" << r << " in the basket";
        }
        w.place(order.back());
        w.drive->wait(0.5);
        EXPECT_FLOAT_EQ(w.obj("Basket")->localPosition().y, -1.35f) << "the basket waits 1 s";
        w.drive->wait(2.0);
        EXPECT_FLOAT_EQ(w.obj("Basket")->localPosition().y, -6);
        EXPECT_EQ(w.obj("TrashClean"), nullptr) << "hidden when the basket has gone";
        EXPECT_NE(w.obj("ScreDiv")->get<InteriorDrag>(), nullptr);
    }
}

TEST(Interior, TheGunSoldersTwiceWithAFreshPassAndTheTransistorDoesNotMoveTheBasket) {
    Interior w;
    w.openPanel();
    EXPECT_EQ(w.plays("ScrewSound"), 1) << "the screw is heard turning";
    EXPECT_FALSE(w.playing("ScrewSound"));
    EXPECT_NE(w.gun(), nullptr);
    EXPECT_TRUE(w.obj("CleanSce/TapeRepair")->activeSelf());
    EXPECT_EQ(w.obj("PScreDiv"), nullptr);

    // Holding the gun shows the soldering hint; out of the area the spark and sound stop
    // and the progress stays.
    w.drive->press(HeadlessDriver::centre(w.obj("SoldGun")));
    EXPECT_TRUE(w.obj("Indicators")->child(1)->activeSelf());
    w.drive->move(kGunOnTransistor, 0.2);
    w.drive->wait(2.0);
    EXPECT_TRUE(w.playing("SoldSound"));
    EXPECT_TRUE(w.obj("SoldGun")->child(0)->activeSelf());
    w.drive->move({2, 1, 0});
    float kept = w.gun()->SoldVal;
    // 2 s at 0.2 a second is 0.4. The tolerance of 0.03 is worth 0.15 s of soldering, which leaves
    // room for what is gained while the finger is still moving in.
    EXPECT_NEAR(kept, 0.2f * 2.0f, 0.03f);
    EXPECT_FALSE(w.playing("SoldSound"));
    EXPECT_FALSE(w.obj("SoldGun")->child(0)->activeSelf());
    // The finger is still down, so a gun that went on working outside the area would gain about
    // 0.2 in this second.
    w.drive->wait(1.0);
    EXPECT_FLOAT_EQ(w.gun()->SoldVal, kept);
    w.drive->move(kGunOnTransistor);
    // The kept 0.4 plus 2.5 s at 0.2 gives about 0.9, enough to end the pass. Had leaving the area
    // reset the progress, it would stand at 0.5 and the gun would still have its drag.
    w.drive->wait(2.5);
    // The first pass is done: the gun is home, still pickable, the burst transistor falls.
    EXPECT_EQ(w.gun(), nullptr);
    EXPECT_FALSE(w.obj("Indicators")->child(1)->activeSelf());
    EXPECT_FALSE(w.playing("SoldSound"));
    w.drive->release();
    ASSERT_NE(w.obj("SoldGun")->get<eng::BoxCollider>(), nullptr);
    EXPECT_TRUE(near(w.obj("SoldGun")->localPosition(), {1.5f, -2.3f, 0}));
    w.drive->wait(1.0);
    EXPECT_LT(w.obj("BrustTarns")->localPosition().y, -5);

    float basketY = w.obj("Basket")->localPosition().y;
    w.place("Transistor");
    w.drive->wait(0.5);
    // Five pieces of rubbish and the transistor make 6, so the screwdriver placed in between is
    // not counted. The count has now passed the 5 that sends the basket off, hence the comparison
    // with basketY.
    EXPECT_EQ(w.obj("Controller")->get<InteriorRepairObj>()->count, 6);
    EXPECT_FLOAT_EQ(w.obj("PTransistor")->localPosition().y, 0);
    EXPECT_FLOAT_EQ(w.obj("Basket")->localPosition().y, basketY);

    ASSERT_NE(w.gun(), nullptr);
    EXPECT_FLOAT_EQ(w.gun()->SoldVal, 0);
    w.solder(4.7);
    EXPECT_EQ(w.gun(), nullptr);
    EXPECT_FLOAT_EQ(w.obj("Needle")->sprite().color.a, 1);
    EXPECT_NE(w.obj("Needle")->get<InteriorDrag>(), nullptr);
}

TEST(Interior, StitchingTakesTenSecondsAndTheNextButtonComesTwoSecondsLater) {
    Interior w;
    w.openPanel();
    w.solder(4.7);
    w.drive->wait(0.2);
    w.place("Transistor");
    w.solder(4.7);
    w.drive->wait(1.0);
    w.place("Needle");
    w.drive->tap("PNeedle");
    w.drive->frames(1);
    // needleCheck is a static member, so it is not tied to this world's controller and outlives
    // it. The test therefore checks both that the tap sets it and that the end of the stitching
    // clears it.
    EXPECT_TRUE(InteriorRepairObj::needleCheck);
    EXPECT_FALSE(w.enabled("PNeedle"));
    EXPECT_FALSE(w.obj("PNeedle")->sprite().enabled());
    EXPECT_TRUE(w.obj("PNeedle")->child(0)->activeSelf());
    EXPECT_TRUE(w.playing("StichSound"));

    // The two readings, just past 9.9 s and just past 10.1 s after the tap, bracket the ten
    // seconds of stitching.
    w.drive->wait(9.9);
    EXPECT_TRUE(InteriorRepairObj::needleCheck);
    w.drive->wait(0.2);
    EXPECT_FALSE(InteriorRepairObj::needleCheck);
    EXPECT_FALSE(w.playing("StichSound"));
    EXPECT_EQ(w.obj("PNeedle"), nullptr);
    // The left 30 % of the tear stays.
    float clip = w.obj("SeatCracked")->sprite().clip.w;
    EXPECT_LE(clip, 0.3f);
    EXPECT_GT(clip, 0.29f);

    eng::Vec3 parked = w.obj("NextBtn")->localPosition();
    w.drive->wait(1.9);
    EXPECT_TRUE(near(w.obj("NextBtn")->localPosition(), parked)) << "the Next button waits 2 s";
    EXPECT_LT(w.obj("CleanSce")->localScale().x, 0.5f) << "the close-up shrinks after 1 s";
    w.drive->wait(1.5);
    EXPECT_TRUE(near(w.obj("NextBtn")->localPosition(), {3.83f, -1.05f, 0}));
}

TEST(Interior, ContentCheckWantsAPlaceholderInTheBasketForEveryPieceOfRubbish) {
    // Renaming the placeholder in the scene text leaves AppleCore without one. The message has to
    // give the path of the piece, the missing name and the type that needs it.
    std::string all = checkChangedScene("6Interiors Repair", {{R"("name": "PAppleCore")", R"("name": "PApple")"}});
    EXPECT_NE(all.find("CleanSce/TrashClean/AppleCore: needs its placeholder \"PAppleCore\" (for InteriorRepairObj)"),
              std::string::npos)
        << all;
}

}  // namespace
