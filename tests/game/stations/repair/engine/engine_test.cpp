// The engine repair station on the real content: the task chain and its tools' arrival
// rules, the screw that waits for the clip, the pours' timing at both frame times, the
// Next button only after the wires, and a battery whose clip is asked for twice.
#include "tests/game/game_world.h"

#include "engine/render/sprite_renderer.h"
#include "game/stations/repair/engine/engine_repair_obj.h"
#include "game/stations/repair/engine/enginge_rapairing_drag.h"

namespace {

using namespace gametest;
using eng::Vec3;

float alphaOf(eng::GameObject* o) { return o->sprite().color.a; }

class EngineStation : public GameWorld {
public:
    explicit EngineStation(float frameTime = 1.0f / 60) : GameWorld(kContent, frameTime) {
        if (!world->loadSceneNow("5EngineRepairing")) ADD_FAILURE() << "5EngineRepairing did not load";
        drive->wait(3.6);
        drive->tap("Board");
        drive->wait(0.3);
    }
    // Taps the part's button and waits until the part is handed out.
    void handOut(std::string_view button) {
        drive->tap(button);
        drive->wait(1.6);
    }
    // Drags a handed-out part onto its placeholder (or `by` away from it) and lets go.
    void drop(const std::string& part, Vec3 by = {}) {
        drive->press(drive->centre(obj(part)));
        drive->move(obj("P" + part)->position() + by, 0.3);
        drive->release();
    }
    void fit(std::string_view button, const std::string& part) {
        handOut(button);
        drop(part);
    }
    // Runs frames until `done`, and returns how long that took in game time.
    double until(const std::function<bool()>& done, double limit = 12) {
        double from = world->time().time;
        while (!done() && world->time().time - from < limit) drive->frames(1);
        return world->time().time - from;
    }
    void upToTheClip() {
        fit("EngineBtn", "Engine");
        fit("ACBtn", "Ac");
        fit("PipeBtn", "Wires");
        fit("BatteryBtn", "Battery");
        drive->wait(1.6);
    }
};

TEST(EngineRepair, PartsArriveOnlyOnTheirPlaceholdersAndEachArmsTheNextButton) {
    EngineStation w;
    EXPECT_TRUE(w.obj("EngineBay")->activeSelf());
    EXPECT_TRUE(w.enabled("EngineBtn"));
    w.handOut("EngineBtn");
    eng::GameObject* engine = w.obj("Engine");
    ASSERT_NE(engine->get<game::EngingeRapairingDrag>(), nullptr);
    const Vec3 home = engine->localPosition();
    EXPECT_FLOAT_EQ(home.y, 0);
    EXPECT_FLOAT_EQ(w.obj("EngineBtn")->sprite().color.g, 0.38f);

    w.drop("Engine", {0.5f, 0, 0});
    EXPECT_TRUE(near(engine->localPosition(), home));
    EXPECT_FLOAT_EQ(alphaOf(w.obj("PEngine")), 0);
    EXPECT_FALSE(w.enabled("ACBtn"));

    w.drop("Engine", {0.3f, 0.3f, 0});
    EXPECT_FALSE(engine->activeSelf());
    EXPECT_TRUE(near(engine->localPosition(), home));
    EXPECT_FLOAT_EQ(alphaOf(w.obj("PEngine")), 1);
    EXPECT_TRUE(w.obj("PEngine")->child(0)->activeSelf());
    EXPECT_TRUE(w.enabled("ACBtn"));

    w.fit("ACBtn", "Ac");
    EXPECT_TRUE(w.enabled("PipeBtn"));
    w.fit("PipeBtn", "Wires");
    EXPECT_TRUE(w.enabled("BatteryBtn"));
    // The screw waits, inactive, for the clip.
    EXPECT_EQ(w.world->tryFind("Screw"), nullptr);
    w.fit("BatteryBtn", "Battery");
    w.drive->wait(1.6);
    ASSERT_NE(w.obj("BatteryClip")->get<game::EngingeRapairingDrag>(), nullptr);
    EXPECT_EQ(w.world->tryFind("Screw"), nullptr);
    w.drop("BatteryClip");
    ASSERT_NE(w.world->tryFind("Screw"), nullptr);
    EXPECT_TRUE(w.enabled("Screw"));
}

TEST(EngineRepair, ScrewTurnsTheClipTightThenTheBarsSwap) {
    EngineStation w;
    w.upToTheClip();
    w.drop("BatteryClip");
    eng::GameObject* clip = w.obj("PBatteryClip");
    EXPECT_GT(clip->localEulerAngles().z, 1);
    ASSERT_TRUE(w.drive->tap("Screw"));
    w.drive->wait(3.4);
    EXPECT_NEAR(clip->localEulerAngles().z, 0, 1e-3);
    EXPECT_EQ(w.world->tryFind("Screw"), nullptr);
    double armed = w.until([&] { return w.enabled("OilBtn"); }, 3);
    EXPECT_LT(armed, 3);
    EXPECT_NEAR(w.obj("ButtonsFilling")->localPosition().x, 4, 1e-3);
    EXPECT_NEAR(w.obj("ButtonsAssm")->localPosition().x, -6.5, 1e-3);
}

// Oil dropped to the water button lit: 7.501 s; water dropped to the wires button lit: 8 s;
// the Next button comes only after the wires. At 1/60 s and at 1/30 s.
TEST(EngineRepair, PoursTakeTheirTimeAndTheNextButtonWaitsForTheWires) {
    for (float frameTime : {1.0f / 60, 1.0f / 30}) {
        SCOPED_TRACE(frameTime);
        EngineStation w(frameTime);
        // When each bottle arrives (and is put away) and when each next button lights up.
        double oilIn = -1, waterBtn = -1, waterIn = -1, wiresBtn = -1;
        bool nextEarly = false;
        w.drive->afterFrame = [&] {
            double now = w.world->time().time;
            if (oilIn < 0 && !w.obj("Parts")->child(5)->activeSelf()) oilIn = now;
            if (waterBtn < 0 && w.enabled("WaterBtn")) waterBtn = now;
            if (waterIn < 0 && !w.obj("Parts")->child(6)->activeSelf()) waterIn = now;
            if (wiresBtn < 0 && w.enabled("WiresBtn")) wiresBtn = now;
            if (wiresBtn < 0) nextEarly |= w.world->tweens().hasTween(w.obj("NextBtn"));
        };
        w.upToTheClip();
        w.drop("BatteryClip");
        w.drive->tap("Screw");
        w.until([&] { return w.enabled("OilBtn"); });
        w.handOut("OilBtn");
        w.drop("OilBottel");
        w.until([&] { return waterBtn >= 0; });
        EXPECT_NEAR(waterBtn - oilIn, 7.501, frameTime + 1e-4);
        EXPECT_NEAR(w.obj("EngineBay/PEngine/EngineFitted/Cover")->localPosition().x, 6.5, 1e-3);
        w.handOut("WaterBtn");
        w.drop("WaterBottel");
        w.until([&] { return wiresBtn >= 0; });
        EXPECT_NEAR(wiresBtn - waterIn, 8.0, frameTime + 1e-4);
        w.handOut("WiresBtn");
        w.drop("BWires");
        w.drive->wait(0.25);
        EXPECT_FALSE(nextEarly);
        for (int i = 0; i < 3; ++i) EXPECT_TRUE(w.obj("EngineBay/PBWires")->child(i)->activeSelf()) << i;
        EXPECT_TRUE(w.world->tweens().hasTween(w.obj("NextBtn")));
        w.drive->wait(1.5);
        EXPECT_TRUE(near(w.obj("NextBtn")->localPosition(), {3.83f, -1.05f, 0}));
        for (const char* bottle : {"EngineBay/POilBottel", "EngineBay/PWaterBottel"})
            EXPECT_NEAR(w.obj(bottle)->localPosition().y, 10.64, 1e-3) << bottle;
        w.drive->afterFrame = nullptr;
        ASSERT_TRUE(w.drive->tap("NextBtn"));
        bool requested = false;
        for (auto& e : w.traced("scene")) requested |= e["name"] == "6Interiors Repair";
        EXPECT_TRUE(requested);
    }
}

// Starting the clip's sequence again (it can be bound in a scene) hands out nothing more.
TEST(EngineRepair, AClipAskedForTwiceIsHandedOutOnce) {
    EngineStation w;
    w.upToTheClip();
    auto* station = w.obj("Controller")->get<game::EngineRepairObj>();
    EXPECT_EQ(station->c, 4);
    w.world->callMethod(w.obj("Controller"), "Battery_Clip");
    w.drive->wait(1.6);
    EXPECT_EQ(station->c, 4);
    EXPECT_TRUE(w.traced("error").empty());
}

TEST(EngineRepair, ContentCheckHoldsTheSceneToThePlaceholdersAndTheirChildren) {
    std::string faults = checkChangedScene("5EngineRepairing", {
        {R"(,
            {"name": "WireYellow", "active": false, "position": [-0.6, 0.2], "sprite": {"art": "wire_yellow.svg", "size": [0.9, 0.6], "order": 15}})",
         ""},
        {R"("animation": {"frames": ["screw_0.svg", "screw_1.svg", "screw_2.svg", "screw_3.svg"], "fps": 12, "loop": true},)", ""},
        {R"("name": "PAc")", R"("name": "PAC")"},
    });
    for (const char* fault : {"EngineBay/PBWires: needs at least 3 children, has 2 (for EngineRepairObj)",
                              "Screw: needs a animation (for EngineRepairObj)",
                              "needs an object \"PAc\" (for EngineRepairObj)"})
        EXPECT_NE(faults.find(fault), std::string::npos) << fault << "\n" << faults;
    EXPECT_EQ(checkChangedScene("5EngineRepairing", {}), "");
}

}  // namespace
