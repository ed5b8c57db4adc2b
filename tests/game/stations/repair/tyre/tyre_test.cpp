// The tyre repair station on the real content: the board hands the work to the close-up's
// own controller, the plier's two taps, the rubber tool and "Tool1", and the heater gun
// whose heat or whose fading of the puncture mark ends the station, once.
#include "tests/game/game_world.h"

#include "engine/audio/audio_source.h"
#include "engine/physics/box_collider.h"
#include "engine/render/sprite_renderer.h"
#include "game/stations/repair/tyre/heater_col.h"
#include "game/stations/repair/tyre/repair_tyre_obj.h"
#include "game/stations/repair/tyre/tyre_drag.h"
#include "game/stations/repair/tyre/tyre_repair_obj.h"

namespace {

using namespace gametest;
using eng::HeadlessDriver;
using game::TyreDrag;

// Where the finger holds the gun: its nozzle on the puncture, inside the work area or
// just right of it, where only the hot air reaches the mark.
const eng::Vec3 kNozzleInside{0.62f, -1.15f, 0};
const eng::Vec3 kNozzleOutside{1.08f, -1.15f, 0};

class Tyre : public GameWorld {
public:
    Tyre() {
        if (!world->loadSceneNow("8TyreRepair")) ADD_FAILURE() << "8TyreRepair did not load";
        drive->wait(3.6);
    }
    void openCloseUp() {
        drive->tap("Board");
        drive->wait(2.0);
    }
    void place(std::string_view tool) {
        drive->press(HeadlessDriver::centre(obj(tool)));
        drive->move(HeadlessDriver::centre(obj("P" + std::string(tool))), 0.3);
        drive->release();
    }
    // The three placement tools, each placed and its placeholder tapped: the gun pulses.
    void mendUpToTheGun() {
        openCloseUp();
        place("Plaier");
        drive->tap("PPlaier");
        drive->wait(1.3);
        drive->tap("PPlaier");
        drive->wait(2.6);
        for (const char* tool : {"RubberTool", "Tool1"}) {
            place(tool);
            drive->tap("P" + std::string(tool));
            drive->wait(3.2);
        }
    }
    // Holds the gun with the finger at `at` (its offset kept from the grab).
    void holdGun(eng::Vec3 nozzle) {
        eng::GameObject* gun = obj("Gun");
        eng::Vec3 grip = HeadlessDriver::centre(gun);
        eng::Vec3 offset = grip - gun->position();
        drive->press(grip);
        drive->move(nozzle + offset, 0.1);
    }
    bool playing(std::string_view sound) { return obj(sound)->audio().isPlaying(); }
};

TEST(Tyre, TheBoardOpensTheCloseUpAndHandsOutTheFirstToolAfterNineTenths) {
    Tyre w;
    eng::BoxCollider& board = w.obj("Board")->collider();
    w.drive->tap("Board");
    int bursts = w.plays("ParSound");
    w.drive->wait(0.85);
    EXPECT_FALSE(w.obj("Plaier")) << "not yet at 0.85 s";
    EXPECT_EQ(w.plays("ParSound"), bursts) << "the board sequence has no burst of its own";
    w.drive->wait(0.1);
    ASSERT_TRUE(w.obj("Plaier"));
    EXPECT_NE(w.obj("Plaier")->get<TyreDrag>(), nullptr);
    EXPECT_EQ(w.plays("ParSound"), bursts + 1);
    EXPECT_EQ(w.plays("TaskSounds"), 0) << "the first tool comes without a cheer";
    w.drive->wait(0.9);
    EXPECT_TRUE(board.enabled()) << "the collider stays until 1.9 s";
    w.drive->wait(0.1);
    EXPECT_FALSE(board.enabled());
}

TEST(Tyre, ThePlierGripsOnTheFirstTapAndCarriesTheNailAwayOnTheSecond) {
    Tyre w;
    w.openCloseUp();
    eng::GameObject* carNail = w.obj("TyreNail");
    ASSERT_TRUE(carNail);
    w.place("Plaier");
    eng::GameObject* plier = w.obj("PPlaier");
    EXPECT_TRUE(plier->child(0)->activeSelf());
    EXPECT_TRUE(w.enabled("PPlaier"));

    w.drive->tap("PPlaier");
    w.drive->frames(1);
    EXPECT_FALSE(w.enabled("PPlaier"));
    w.drive->wait(0.5);
    EXPECT_EQ(w.obj("Nail")->parent(), plier) << "gripped after 0.45 s";
    EXPECT_FALSE(carNail->activeSelf()) << "the car outside the close-up has lost its nail too";
    w.drive->tap("PPlaier");  // disabled for the 1.15 s of the grip: nothing happens
    w.drive->wait(0.5);
    EXPECT_FALSE(w.enabled("PPlaier"));
    w.drive->wait(0.15);
    EXPECT_TRUE(w.enabled("PPlaier")) << "armed again after 1.15 s";
    EXPECT_FALSE(w.obj("TyreRepair")->get<game::TyreRepairObj>()->plaier);

    w.drive->tap("PPlaier");
    w.drive->wait(2.5);
    EXPECT_GT(w.obj("Nail")->position().x, 5.0f) << "the nail went with the plier";
    EXPECT_NE(w.obj("RubberTool")->get<TyreDrag>(), nullptr);
}

TEST(Tyre, TheStationFinishesOnceWhicheverRuleSealsThePuncture) {
    struct Case {
        const char* rule;
        eng::Vec3 nozzle;
        double sealsAfter;  // of holding the gun there
    };
    for (const Case& c : {Case{"the gun's heat", kNozzleInside, 5.0}, Case{"the mark's fading", kNozzleOutside, 6.7}}) {
        Tyre w;
        w.mendUpToTheGun();
        ASSERT_NE(w.obj("Gun")->get<TyreDrag>(), nullptr) << c.rule;
        int cheers = w.plays("TaskSounds");
        w.holdGun(c.nozzle);
        EXPECT_EQ(w.playing("SteamSound"), c.nozzle.x < 0.94f) << c.rule;
        w.drive->wait(c.sealsAfter - 0.2);
        EXPECT_EQ(w.plays("TaskSounds"), cheers) << c.rule << ": not sealed yet";
        w.drive->wait(0.4);
        EXPECT_EQ(w.plays("TaskSounds"), cheers + 1) << c.rule << ": sealed";
        // Held on where it was until the close-up has gone, nothing finishes again.
        w.drive->wait(2.0);
        w.drive->release();
        w.drive->wait(1.0);
        EXPECT_EQ(w.plays("TaskSounds"), cheers + 1) << c.rule << ": one finish";
        EXPECT_FALSE(w.playing("SteamSound"));
        EXPECT_TRUE(near(w.obj("NextBtn")->localPosition(), {3.83f, -1.05f, 0})) << c.rule;
    }
}

TEST(Tyre, TheHotAirFadesOnlyThePunctureMark) {
    Tyre w;
    w.mendUpToTheGun();
    auto* air = w.obj("Gun")->findChild("HotZone")->get<game::heaterCol>();
    ASSERT_NE(air, nullptr);
    // Over the nail's old place and the placeholders, away from the mark.
    w.holdGun({0.3f, 0.4f, 0});
    w.drive->wait(1.0);
    EXPECT_FLOAT_EQ(air->v, 1);
    EXPECT_FLOAT_EQ(w.obj("PPuncture")->sprite().color.a, 1);
    w.drive->move(kNozzleOutside + (HeadlessDriver::centre(w.obj("Gun")) - w.obj("Gun")->position()));
    w.drive->wait(1.0);
    EXPECT_NEAR(air->v, 1 - 0.15f, 0.01f);
    EXPECT_FLOAT_EQ(w.obj("PPuncture")->sprite().color.a, air->v);
}

}  // namespace
