// The washing station on the real content: the whole pass, the shower's spray and its
// strokes, the cloth's movement rule, the sponge; and the soaping on a one-spot fixture.
#include "tests/game/game_world.h"

#include <iterator>
#include <map>

#include "engine/audio/audio_source.h"
#include "engine/physics/box_collider.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/content_check.h"
#include "game/core/state/game_manager.h"
#include "game/core/station/pulse.h"
#include "game/stations/repair/washing/saloon_drag.h"
#include "game/stations/repair/washing/saloon_obj.h"

namespace {

using namespace gametest;
using eng::Vec3;

// Local positions, to be compared with localPosition(). A tool let go before its job is done
// returns to kWorking, while a finished one goes to kParking, so the position tells the two apart.
const Vec3 kWorking{3.94101f, -2.1142f, 0};
const Vec3 kParking{3.80809f, -4.4181f, 0};
const Vec3 kOnCar{0, -1, 0};

float alphaOf(eng::GameObject* o) { return o->sprite().color.a; }
bool playing(GameWorld& w, std::string_view sound) { return w.obj(sound)->audio().isPlaying(); }

// Makes a tool of the washing station by hand, at its working position, skipping the
// tools before it.
game::SaloonDrag* handOutDirectly(Washing& w, std::string_view tool) {
    eng::GameObject* o = w.obj(tool);
    o->setLocalPosition(kWorking);
    // The type is given as a string and the result is cast unchecked, so the string and the cast
    // type have to change together. The frame that follows lets the new behaviour run before a
    // test grabs the tool.
    auto* d = static_cast<game::SaloonDrag*>(o->addBehaviour("SaloonDrag"));
    w.drive->frames(1);
    return d;
}

TEST(Washing, WholePassArmsTheButtonsInOrderAndEndsWithTheNextButton) {
    Washing w;
    std::vector<std::string> armed;
    std::map<std::string, bool> was;
    // Notes a button when it goes from off to on. A new key in the map starts as false, so a
    // button already on at the first frame is noted too. The callback refers to locals of this
    // test and must be removed before they go.
    w.drive->afterFrame = [&] {
        for (const char* b : {"WaterBtn", "SpongeBtn", "CleanerBtn"}) {
            bool on = w.enabled(b);
            if (on && !was[b]) armed.push_back(b);
            was[b] = on;
        }
    };
    w.startTask();

    // First rinse: 1 / 0.14 s of spraying brings the drops in; no foam yet, so the sponge.
    w.handOut("WaterBtn");
    w.grab("Shower", kOnCar);
    // 7.2 s is just past the 7.14 s needed, and the grab already adds some spraying. The next
    // checks come before the release, so the pass has to end by itself under a held finger.
    w.drive->wait(7.2);
    EXPECT_EQ(w.obj("Shower")->get<game::SaloonDrag>(), nullptr);
    EXPECT_TRUE(near(w.obj("Shower")->localPosition(), kParking));
    EXPECT_FALSE(playing(w, "SpraySound"));
    EXPECT_GE(alphaOf(w.obj("Drops")->child(0)), 1);
    w.drive->release();
    EXPECT_TRUE(w.enabled("SpongeBtn"));
    EXPECT_FALSE(w.enabled("CleanerBtn"));

    // Soaping: the sponge rests on every spot in turn.
    w.handOut("SpongeBtn");
    w.drive->press(w.obj("Sponge")->position());
    for (eng::GameObject* spot : w.obj("Soap")->children()) {
        w.drive->move(spot->position(), 0.2);
        // The fixture test at the end fills a spot in under 0.86 s, so 1 s on each is enough.
        w.drive->wait(1.0);
    }
    EXPECT_EQ(game::GameManager::Instance().SoapVal, 5);
    EXPECT_TRUE(near(w.obj("Sponge")->localPosition(), kParking));
    EXPECT_FALSE(playing(w, "RubSound"));
    // Soaping clears the drops of the first rinse along with the dirt. The second rinse therefore
    // has to bring the drops in again before the cloth has anything to dry.
    for (const char* group : {"Drops", "Dirt"}) {
        for (eng::GameObject* ch : w.obj(group)->children()) {
            EXPECT_FLOAT_EQ(alphaOf(ch), 0) << ch->path();
        }
    }
    w.drive->release();
    EXPECT_TRUE(w.enabled("WaterBtn"));

    // Second rinse: the same shower, fresh values; the foam goes at 0.2 per second.
    w.handOut("WaterBtn");
    EXPECT_NE(w.obj("Shower")->get<game::SaloonDrag>(), nullptr);
    w.grab("Shower", kOnCar);
    // At 0.2 a second the foam is gone after 5 s, but the drops need 7.14 s. The further 1.7 s
    // below brings the hold to 7.2 s and completes the rinse.
    w.drive->wait(5.5);
    for (eng::GameObject* spot : w.obj("Soap")->children()) {
        EXPECT_LE(alphaOf(spot), 0) << spot->path();
    }
    w.drive->wait(1.7);
    w.drive->release();
    EXPECT_TRUE(w.enabled("CleanerBtn"));

    // Drying: only a moving cloth dries, on every second step, 0.15 per second of those.
    w.handOut("CleanerBtn");
    w.grab("Cleaner", kOnCar);
    // Half of the steps at 0.15 a second make 0.075 a second of wiggling, so going from 1 to 0
    // takes about 13.3 s, and 14 s covers it.
    w.drive->wiggle(14.0);
    EXPECT_EQ(w.obj("Cleaner")->get<game::SaloonDrag>(), nullptr);
    EXPECT_TRUE(near(w.obj("Cleaner")->localPosition(), kParking));
    EXPECT_LE(alphaOf(w.obj("Drops")->child(0)), 0);
    EXPECT_TRUE(w.world->tweens().hasTween(w.obj("NextBtn")));
    w.drive->release();
    w.drive->wait(1.5);
    EXPECT_TRUE(near(w.obj("NextBtn")->localPosition(), {3.83f, -1.05f, 0}));

    EXPECT_EQ(armed, (std::vector<std::string>{"WaterBtn", "SpongeBtn", "WaterBtn", "CleanerBtn"}));
    // Car, board, four hand-outs, two rinses, the soaping and the station finish; the first
    // hand-out has no cheer.
    EXPECT_EQ(w.plays("ParSound"), 10);
    EXPECT_EQ(w.plays("TaskSounds"), 7);

    w.drive->afterFrame = nullptr;  // the tool buttons leave with the scene
    w.drive->tap("NextBtn");
    bool requested = false;
    // Either trace will do: a scene entry with this name or an error quoting it. The test asks
    // that the next scene was requested, not that it could be loaded.
    for (auto& e : w.traced("scene")) requested |= e["name"] == "4DentRepairing";
    for (auto& e : w.traced("error"))
        requested |= e["text"].get<std::string>().find("\"4DentRepairing\"") != std::string::npos;
    EXPECT_TRUE(requested);
}

TEST(Washing, ShowerSpraysOnlyInsideTheWorkArea) {
    Washing w;
    w.startTask();
    w.handOut("WaterBtn");
    eng::GameObject* spray = w.obj("Shower")->child(0);
    auto* shower = w.obj("Shower")->get<game::SaloonDrag>();

    w.grab("Shower", kOnCar);
    EXPECT_TRUE(spray->activeSelf());
    EXPECT_TRUE(playing(w, "SpraySound"));
    // The points lie past the right, top, left and bottom edge in turn, with the other coordinate
    // as in kOnCar, so a failure shows which edge is wrong.
    for (Vec3 out : {Vec3{3.4f, -1, 0}, Vec3{0, 0.95f, 0}, Vec3{-3.5f, -1, 0}, Vec3{0, -3.2f, 0}}) {
        w.drive->move(out);
        EXPECT_FALSE(spray->activeSelf()) << out.x << ", " << out.y;
        EXPECT_FALSE(playing(w, "SpraySound"));
        float drops = shower->DropsVal;
        w.drive->frames(10);
        EXPECT_FLOAT_EQ(shower->DropsVal, drops);
        w.drive->move(kOnCar);
        EXPECT_TRUE(spray->activeSelf());
        EXPECT_TRUE(playing(w, "SpraySound"));
    }
}

TEST(Washing, ReleasingTheShowerSendsItHomeAndKeepsTheDrops) {
    Washing w;
    w.startTask();
    w.handOut("WaterBtn");
    auto* shower = w.obj("Shower")->get<game::SaloonDrag>();
    w.grab("Shower", kOnCar);
    w.drive->wait(2.0);
    w.drive->release();
    float kept = shower->DropsVal;
    // 2.3 is the 2 s wait plus about 0.3 s of spraying during the grab: 0.14 * 2.3 = 0.322. The
    // second hold is reckoned the same way and adds 0.14 * 1.3 = 0.182.
    EXPECT_NEAR(kept, 0.14f * 2.3f, 0.01f);
    EXPECT_TRUE(near(w.obj("Shower")->localPosition(), kWorking));
    EXPECT_FALSE(w.obj("Shower")->child(0)->activeSelf());
    EXPECT_FALSE(playing(w, "SpraySound"));
    w.drive->wait(1.0);
    EXPECT_FLOAT_EQ(shower->DropsVal, kept);

    w.grab("Shower", kOnCar);
    w.drive->wait(1.0);
    EXPECT_NEAR(shower->DropsVal, kept + 0.14f * 1.3f, 0.01f);
    EXPECT_FLOAT_EQ(alphaOf(w.obj("Drops")->child(3)), shower->DropsVal);
}

TEST(Washing, ClothDriesOnlyWhileMovedOnEverySecondStep) {
    Washing w;
    w.arrive();
    // No rinse has run here, so the drops are made visible by hand.
    for (eng::GameObject* d : w.obj("Drops")->children()) d->sprite().setAlpha(1);
    auto* cloth = handOutDirectly(w, "Cleaner");
    w.grab("Cleaner", kOnCar);
    float before = cloth->cleanerVal;
    // Carrying the cloth onto the car is itself movement and dries a little, so the value reached
    // here is the baseline, not 1.
    EXPECT_LT(before, 1);

    w.drive->frames(60);
    EXPECT_FLOAT_EQ(cloth->cleanerVal, before);

    w.drive->wiggle(1.0);
    // One second is 60 steps, of which 30 count, each worth 0.15 / 60 = 0.0025, so 0.075 in all.
    // Drying on every step would take off 0.15, far outside the tolerance.
    EXPECT_NEAR(cloth->cleanerVal, before - 30 * 0.15f / 60, 1e-4f);
    EXPECT_FLOAT_EQ(alphaOf(w.obj("Drops")->child(0)), cloth->cleanerVal);
    EXPECT_TRUE(playing(w, "RubSound"));
    w.drive->release();
    EXPECT_FALSE(playing(w, "RubSound"));
}

TEST(Washing, SpongeRubsAnywhereInTheWorkAreaEvenOffTheSoap) {
    Washing w;
    w.arrive();
    handOutDirectly(w, "Sponge");
    w.grab("Sponge", {-3.2f, -2.9f, 0});
    EXPECT_TRUE(playing(w, "RubSound"));
    // The sound follows the work area and SoapVal follows the spots, so rubbing here is heard but
    // counts for nothing.
    EXPECT_EQ(game::GameManager::Instance().SoapVal, 0);
    w.drive->move({4.5f, -2.9f, 0});
    EXPECT_FALSE(playing(w, "RubSound"));
}

TEST(Washing, ContentCheckHoldsTheSceneToWhatTheStationLooksUp) {
    game::registerGameTypes(eng::Registry::global());
    eng::ContentReport report = eng::checkContent(kContent);
    for (const std::string& e : report.errors) {
        // rfind from position 0 gives 0 exactly when the text starts with the file name, so errors
        // about other scenes are passed over.
        EXPECT_NE(e.rfind("3Washing.json", 0), 0u) << e;
    }

    // The same scene with an untagged soap spot, a sponge that is no trigger and no rub sound.
    std::string all = checkChangedScene("3Washing", {{R"("name": "Soap3", "tag": "soap")", R"("name": "Soap3")"},
                                                     {R"("size": [1.3, 1.0], "trigger": true)", R"("size": [1.3, 1.0])"},
                                                     {R"("name": "RubSound")", R"("name": "Rub")"}});
    // Three edits give four messages, because both SaloonObj and spongeDetect need the rub sound
    // and each has to report it.
    EXPECT_NE(all.find("Soap3: needs tag \"soap\" (for spongeDetect)"), std::string::npos) << all;
    EXPECT_NE(all.find("Tools/Sponge: needs a trigger (for spongeDetect)"), std::string::npos) << all;
    EXPECT_NE(all.find("needs an object \"RubSound\" (for SaloonObj)"), std::string::npos) << all;
    EXPECT_NE(all.find("needs an object \"RubSound\" (for spongeDetect)"), std::string::npos) << all;
}

// One soap spot at the origin, and a foam bucket tagged "soap" where the sponge is parked:
// the parked sponge keeps touching it.
TEST(Washing, OneSpotFillsInAboutPointSevenSevenSecondsIsCountedOnceAndTheWashingEndsOnce) {
    GameWorld w(kFixtures);
    ASSERT_TRUE(w.world->loadSceneNow("OneSpot"));
    eng::GameObject* sponge = w.obj("Sponge");
    eng::GameObject* spot = w.obj("Soap/Spot");
    sponge->addBehaviour("SaloonDrag");
    w.drive->frames(1);
    // The counter lives in the shared manager, and the loop below runs for as long as it is 0, so
    // a leftover value would skip the loop.
    game::GameManager::Instance().SoapVal = 0;

    sponge->setPosition({0.3f, 0.2f, 0});
    double touched = w.world->time().time;
    // The 2 s limit ends the loop if the spot never fills, and the time check then fails. Until
    // the foam reaches 1 the collider has to stay on, or the spot would stop being touched while
    // partly filled.
    while (game::GameManager::Instance().SoapVal == 0 && w.world->time().time - touched < 2) {
        w.drive->frames(1);
        if (spot->sprite().color.a < 1) {
            EXPECT_TRUE(spot->collider().enabled());
        }
    }
    double took = w.world->time().time - touched;
    EXPECT_GT(took, 0.75);
    EXPECT_LT(took, 0.86);
    EXPECT_EQ(game::GameManager::Instance().SoapVal, 1);
    EXPECT_FALSE(spot->collider().enabled());
    EXPECT_GE(alphaOf(spot), 1);

    // With one spot, a count of 1 already ends the soaping, where the real scene goes to 5.
    EXPECT_EQ(sponge->get<game::SaloonDrag>(), nullptr);
    EXPECT_TRUE(near(sponge->localPosition(), kParking));
    EXPECT_FLOAT_EQ(alphaOf(w.obj("Drops")->child(0)), 0);
    EXPECT_FLOAT_EQ(alphaOf(w.obj("Dirt")->child(0)), 0);
    EXPECT_TRUE(w.enabled("WaterBtn"));

    w.drive->wait(2.0);
    int pulses = 0;
    // The components are counted one by one because a single lookup would not reveal a pulse added
    // twice.
    for (auto& c : w.obj("WaterBtn")->components()) pulses += dynamic_cast<game::ScaleBtnEffect*>(c.get()) != nullptr;
    EXPECT_EQ(pulses, 1);
    EXPECT_EQ(w.plays("ParSound"), 1);
    EXPECT_EQ(w.plays("TaskSounds"), 1);
    // This gives the counts of one above their meaning: the sponge went on touching soap after the
    // finish, and nothing was started again.
    EXPECT_GT(alphaOf(w.obj("Bucket")), 0);  // the parked sponge did touch the bucket
}

}  // namespace
