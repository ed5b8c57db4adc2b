// The station template on the washing station: car entry, board sequence, tool button
// sequence and `Adding`, station finish, pulse.
#include "tests/game/game_world.h"

#include "engine/audio/audio_source.h"
#include "engine/platform/prefs.h"
#include "engine/render/sprite_renderer.h"
#include "game/core/state/game_manager.h"
#include "game/core/state/prefs.h"
#include "game/core/station/pulse.h"
#include "game/stations/repair/washing/saloon_drag.h"
#include "game/stations/repair/dent/dent_repair_obj.h"
#include "game/stations/repair/washing/saloon_obj.h"

namespace {

using namespace gametest;

// Plays the washing station through a simulated game world: the car slides in, the board is
// tapped, tools are handed out and the station finishes. The tests move time on by frames or
// seconds and then look at scene objects, tweens and sound counts. Sound counts are running
// totals, so several tests note them first and compare the difference. The last two tests turn
// from the station's sequence to class-wide flags and stored preferences.
game::SaloonObj* controller(GameWorld& w) { return w.obj("Controller")->get<game::SaloonObj>(); }

TEST(StationTemplate, CarEntryShowsTheChosenCarAndArmsTheBoardWhenItArrives) {
    GameWorld w;
    // The car number is set before the load, so the entry finds it when the scene starts; 2 then
    // means the child at index 2.
    game::GameManager::Instance().carNmbr = 2;
    ASSERT_TRUE(w.world->loadSceneNow("3Washing"));
    w.drive->frames(1);
    eng::GameObject* cars = w.obj("Cars");
    EXPECT_TRUE(cars->child(2)->activeSelf());
    EXPECT_FALSE(cars->child(0)->activeSelf());

    // 0.4 s delay, then 11.94 units at 4 per second.
    w.drive->wait(3.3);
    // Arrival is due at 0.4 + 11.94 / 4 = 3.385 s. After 3.3 s the car is still rolling and the
    // board must be off; the next 0.2 s passes the mark.
    EXPECT_FALSE(w.enabled("Board"));
    EXPECT_EQ(w.plays("ParSound"), 0);
    w.drive->wait(0.2);
    EXPECT_NEAR(cars->localPosition().x, -0.06f, 1e-4f);
    EXPECT_TRUE(w.enabled("Board"));
    EXPECT_TRUE(w.obj("Indicators")->child(0)->activeSelf());
    EXPECT_FALSE(w.obj("CarSound")->audio().isPlaying());
    EXPECT_EQ(w.plays("ParSound"), 1);
}

TEST(StationTemplate, BoardSequenceStartsAFrameAfterTheTapAndArmsTheFirstToolButton) {
    Washing w;
    w.arrive();
    w.drive->tap("Board");
    // The tap's frame only starts the sequence.
    EXPECT_TRUE(w.enabled("Board"));
    EXPECT_TRUE(w.obj("Indicators")->child(0)->activeSelf());
    w.drive->frames(1);
    EXPECT_FALSE(w.enabled("Board"));
    EXPECT_FALSE(w.obj("Indicators")->child(0)->activeSelf());
    EXPECT_EQ(w.plays("ParSound"), 2);
    EXPECT_FALSE(w.enabled("WaterBtn"));

    w.drive->wait(0.3);
    EXPECT_TRUE(w.enabled("WaterBtn"));
    EXPECT_NE(w.obj("WaterBtn")->get<game::ScaleBtnEffect>(), nullptr);
    EXPECT_FALSE(w.enabled("SpongeBtn"));
    w.drive->wait(0.3);
    EXPECT_NEAR(w.obj("Buttons")->localPosition().y, -2.554f, 1e-4f);
}

TEST(StationTemplate, FirstToolGetsTheBurstAloneAndLaterToolsTheCheerToo) {
    Washing w;
    w.startTask();
    // Arrival and board have already played bursts, so the test compares with the counts taken
    // here.
    int bursts = w.plays("ParSound"), cheers = w.plays("TaskSounds");

    w.drive->tap("WaterBtn");
    EXPECT_TRUE(w.enabled("WaterBtn"));  // until the sequence's first step
    w.drive->frames(1);
    EXPECT_FALSE(w.enabled("WaterBtn"));
    EXPECT_EQ(w.obj("WaterBtn")->get<game::ScaleBtnEffect>(), nullptr);
    // Taking the component off is not enough: a tween left on the button would go on scaling it.
    EXPECT_FALSE(w.world->tweens().hasTween(w.obj("WaterBtn")));
    w.drive->wait(1.0);
    eng::GameObject* shower = w.obj("Shower");
    EXPECT_TRUE(near(shower->localPosition(), {3.94101f, -2.1142f, 0}));
    EXPECT_NE(shower->get<game::SaloonDrag>(), nullptr);
    EXPECT_NE(shower->get<game::ScaleBtnEffect>(), nullptr);
    EXPECT_EQ(controller(w)->c, 0);
    EXPECT_EQ(w.plays("ParSound"), bursts + 1);
    EXPECT_EQ(w.plays("TaskSounds"), cheers);

    // The second tool of the list, whatever button hands it out.
    game::armButton(w.obj("SpongeBtn"));
    w.handOut("SpongeBtn");
    EXPECT_EQ(controller(w)->c, 1);
    EXPECT_NE(w.obj("Sponge")->get<game::SaloonDrag>(), nullptr);
    EXPECT_TRUE(near(w.obj("Sponge")->localPosition(), {3.94101f, -2.1142f, 0}));
    EXPECT_EQ(w.plays("ParSound"), bursts + 2);
    EXPECT_EQ(w.plays("TaskSounds"), cheers + 1);
}

TEST(StationTemplate, AFinishCalledDuringADragRunsInTheNextFrameStepOnce) {
    Washing w;
    w.startTask();
    w.handOut("WaterBtn");
    w.grab("Shower", {4.5f, 1.5f});
    int bursts = w.plays("ParSound"), cheers = w.plays("TaskSounds");

    auto* station = w.obj("Controller")->get<game::SaloonObj>();
    station->finish();
    station->finish();
    // The call itself only leaves a request; nothing slides until the next frame.
    EXPECT_FALSE(w.world->tweens().hasTween(w.obj("NextBtn")));
    w.drive->frames(1);
    EXPECT_TRUE(w.world->input().pointerDown());
    EXPECT_TRUE(w.world->tweens().hasTween(w.obj("NextBtn")));
    EXPECT_EQ(w.plays("ParSound"), bursts + 1);
    EXPECT_EQ(w.plays("TaskSounds"), cheers + 1);

    // Half a second of delay, then 3.67 units at 6 per second with a spring.
    w.drive->wait(0.45);
    // Less than half a second in, the button still waits at 7.5. The slide then takes 3.67 / 6 =
    // 0.61 s and ends at 7.5 - 3.67 = 3.83, about 1.11 s after the start and so within the next
    // wait.
    EXPECT_NEAR(w.obj("NextBtn")->localPosition().x, 7.5f, 1e-4f);
    w.drive->wait(0.8);
    EXPECT_TRUE(near(w.obj("NextBtn")->localPosition(), {3.83f, -1.05f, 0}));
    EXPECT_EQ(w.plays("ParSound"), bursts + 1);  // two calls, one finish
}

TEST(StationTemplate, PulseAddedAgainStartsFromTheScaleWhereTheLastOneStopped) {
    Washing w;
    eng::GameObject* b = w.obj("SpongeBtn");
    float rest = b->localScale().x;
    for (int round = 0; round < 3; ++round) {
        b->addBehaviour("ScaleBtnEffect");
        // At half a ping-pong cycle the pulse stands on its target.
        w.drive->wait(0.5);
        EXPECT_NEAR(b->localScale().x, rest + 0.05f, 1e-3f);
        EXPECT_NEAR(b->localScale().y, rest + 0.05f, 1e-3f);
        w.drive->wait(0.2);
        game::removePulse(b);
        EXPECT_EQ(b->get<game::ScaleBtnEffect>(), nullptr);
        float stopped = b->localScale().x;
        w.drive->wait(0.3);
        EXPECT_FLOAT_EQ(b->localScale().x, stopped);
        EXPECT_GT(stopped, rest);
        // The next round must grow from here, not from the scene's original scale, so each round's
        // target lies above the last.
        rest = stopped;
    }
}

TEST(StationTemplate, ClassWideFlagsAreInTheDumpAndResetForTests) {
    GameWorld w;
    // A static flag outlives the world that used it, so one left on would leak into the next test
    // in the same process.
    game::DentRepairObj::hammerCheck = true;
    nlohmann::json d = w.world->dump();
    EXPECT_EQ(d["flags"]["DentRepairObj.hammerCheck"], true);
    EXPECT_EQ(d["game"]["SoapVal"], 0);
    game::resetGameForTests();
    EXPECT_FALSE(game::DentRepairObj::hammerCheck);
}

// The stations' counters that outlive the app ("rateUsCheck", "rated").
TEST(StationTemplate, PreferencesReadZeroUntilWrittenAndEveryWriteIsTraced) {
    GameWorld w;
    EXPECT_EQ(game::Prefs::getInt(*w.world, "rateUsCheck"), 0);  // no store at all
    // No store is attached yet: the write has nowhere to go but still counts as the first traced
    // one.
    game::Prefs::setInt(*w.world, "rated", 1);

    fs::path file = fs::path(::testing::TempDir()) / "station_prefs.txt";
    fs::remove(file);
    eng::PrefStore store(file.string(), [](std::string) {});
    w.world->platform().prefs = &store;
    EXPECT_EQ(game::Prefs::getInt(*w.world, "rateUsCheck"), 0);
    game::Prefs::setInt(*w.world, "rateUsCheck", 3);
    EXPECT_EQ(game::Prefs::getInt(*w.world, "rateUsCheck"), 3);
    // A second store opened on the same file reads the value back, so the write reached the file
    // at once, with no separate save.
    EXPECT_EQ(eng::PrefStore(file.string(), [](std::string) {}).getInt("rateUsCheck"), 3);

    auto writes = w.traced("pref");
    ASSERT_EQ(writes.size(), 2u);
    EXPECT_EQ(writes[0]["key"], "rated");
    EXPECT_EQ(writes[0]["value"], 1);
    EXPECT_EQ(writes[1]["key"], "rateUsCheck");
    EXPECT_EQ(writes[1]["value"], 3);
    // The store is a local declared after the world and is destroyed before it; clearing the
    // pointer keeps the world from holding a dead store while it is torn down.
    w.world->platform().prefs = nullptr;
}

}  // namespace
