// Interior, mirror and tyre repair as the road plays them, at 1/60 s and 1/30 s frames: what
// the trace shows of each station and the timings the stations promise; and the tyre
// station played alone, sealed by the fading mark.
#include "road_fixture.h"

#include <cmath>
#include <map>
#include <memory>

#include "game/core/state/game_manager.h"
#include "game/core/state/test_reset.h"

namespace {

using namespace road;

// The limit 0.02 lies between 1/60 (about 0.017) and 1/30 (about 0.033), so float rounding cannot
// pick the wrong trip.
const Trip& road(float frameTime) { return frameTime > 0.02f ? trip30() : trip(); }

// The tyre station sealed by the fading mark instead of the gun's heat.
const Trip& fade(float frameTime) {
    // Trips are held by pointer because Trip's default constructor plays the whole road, which a
    // map of plain Trips would do for each new key. Here a new entry starts null and is filled
    // once for each frame time.
    static std::map<float, std::unique_ptr<Trip>> trips;
    auto& t = trips[frameTime];
    if (!t) {
        // Trip resets the game itself only when it plays from app start, so for this stretch the
        // state left by an earlier trip must be cleared before the constructor runs.
        game::resetGameForTests();
        t = std::make_unique<Trip>(fixture::readFile(fixture::source("tests/e2e/stations/tyre_fade.script")), "8TyreRepair",
                                   frameTime, "tyre_fade_" + std::to_string(std::lround(1 / frameTime)));
    }
    return *t;
}

double t(const json& e) { return e["t"].get<double>(); }
// Matches the start of the object's path, so "TaskSounds" also takes the sounds below it.
auto sound(const std::string& object, const std::string& action = "play") {
    return [object, action](const json& e) {
        return e["event"] == "sound" && e["action"] == action && e["object"].get<std::string>().rfind(object, 0) == 0;
    };
}
bool active(const json& dump, const std::string& path) {
    const json* o = object(dump, path);
    return o && (*o)["active"].get<bool>();
}
bool enabledButton(const json& dump, const std::string& path) { return (*object(dump, path))["button"]["enabled"]; }

class Stations : public RoadTest<testing::TestWithParam<float>> {
protected:
    float dt = GetParam();
    const Trip& r = road(dt);
    // The dumps come in play order from both rounds of the road, and each index below stands for
    // one `dump` in the station's script piece: adding or moving one there shifts the numbers.
    std::vector<json> interior = r.dumps("6Interiors Repair");
    std::vector<json> mirror = r.dumps("7MirrorRepairing");
    std::vector<json> tyre = r.dumps("8TyreRepair");
};

const char* kRubbish[] = {"BananaPeel", "Can", "Paper", "AppleCore", "Cup"};

TEST_P(Stations, RubbishInAnyOrderAndTheBasketLeavesAfterTheFifth) {
    ASSERT_EQ(r.code, 0);
    ASSERT_GE(interior.size(), 3u);
    for (const char* item : kRubbish) EXPECT_TRUE(carries(interior[0], std::string("CleanSce/TrashClean/") + item, "InteriorDrag")) << item;
    // Cup, paper, banana and apple core are in; the can is still out and the basket stays.
    EXPECT_TRUE(carries(interior[1], "CleanSce/TrashClean/Can", "InteriorDrag"));
    EXPECT_NEAR((*object(interior[1], "CleanSce/Basket"))["y"].get<double>(), -1.35, 1e-3);
    EXPECT_NEAR((*object(interior[2], "CleanSce/Basket"))["y"].get<double>(), -6, 1e-3);
    EXPECT_FALSE(active(interior[2], "CleanSce/TrashClean"));
    EXPECT_TRUE(carries(interior[2], "CleanSce/ScreDiv", "InteriorDrag"));
}

TEST_P(Stations, TheSolderingGunIsPickedUpForBothPasses) {
    ASSERT_GE(interior.size(), 7u);
    const char* gun = "CleanSce/SoldGun";
    std::vector<bool> held;
    // Dumps 3 to 6 must read held, down, held, down: one pick-up and one release for each pass.
    for (int i = 3; i <= 6; ++i) held.push_back(carries(interior[i], gun, "InteriorDrag"));
    EXPECT_EQ(held, (std::vector<bool>{true, false, true, false}));
    EXPECT_TRUE((*object(interior[5], gun))["collider"]["enabled"].get<bool>());
    EXPECT_TRUE(carries(interior[6], "CleanSce/Needle", "InteriorDrag"));
}

TEST_P(Stations, StitchingTakesTenSecondsAndTheNextButtonMovesTwoSecondsLater) {
    size_t start = r.indexOf(sound("StichSound"));
    size_t stop = r.indexOf(sound("StichSound", "stop"));
    ASSERT_NE(stop, SIZE_MAX);
    // The tear starts shrinking on the frame after the tap's sequence and the sound stops on
    // the frame after it is done.
    EXPECT_GE(t(r.events[stop]) - t(r.events[start]), 10);
    // The three spare frames cover the late start and stop: the limit is 10.05 s at 1/60 and 10.1
    // s at 1/30.
    EXPECT_LE(t(r.events[stop]) - t(r.events[start]), 10 + 3 * dt);
    // Searching from the stop skips the cheers of earlier tasks.
    size_t finish = r.indexOf(sound("TaskSounds"), stop);
    ASSERT_NE(finish, SIZE_MAX);
    double next = t(r.events[finish]);
    // A dump that agrees adds 1 and one that disagrees adds 100, so a total from 1 to 99 means
    // that at least one dump was looked at and none was wrong. Three parked dumps before 2 s give
    // 3; had one of them moved, the total would be 102.
    int before = 0, after = 0;
    for (const json& d : interior) {
        double since = t(d) - next;
        if (since < 1.5 || since > 2.5) continue;
        bool parked = std::abs((*object(d, "NextBtn"))["x"].get<double>() - 7.5) < 1e-3;
        if (since < 2) before += parked ? 1 : 100;
        // Dumps within two frames after 2 s are not judged, as the button may not have moved yet.
        if (since > 2 + 2 * dt) after += parked ? 100 : 1;
    }
    EXPECT_GE(before, 1);
    EXPECT_LT(before, 100) << "the Next button moved before 2 s";
    EXPECT_GE(after, 1);
    EXPECT_LT(after, 100) << "the Next button had not moved after 2 s";
    EXPECT_NE(r.indexOf(scene("7MirrorRepairing", true)), SIZE_MAX);
}

TEST_P(Stations, OnlyTheChosenCarsNewMirrorIsHandedOut) {
    ASSERT_GE(mirror.size(), 1u);
    // carNmbr counts from 0, so 2 is the third car, the one with the yellow mirror.
    EXPECT_EQ(mirror[0]["game"]["carNmbr"], 2);
    for (const json& o : mirror[0]["objects"]) {
        std::string path = o["path"];
        if (path.rfind("Drager/", 0) != 0) continue;
        bool mine = path == "Drager/MirrorYellow";
        EXPECT_EQ(o["active"].get<bool>(), mine) << path;
        EXPECT_EQ(carries(mirror[0], path, "MirrorDrag"), mine) << path;
    }
    EXPECT_NE(r.indexOf(scene("8TyreRepair", true)), SIZE_MAX);
}

TEST_P(Stations, TheTyreToolsComeInOrderFromNineTenthsAfterTheBoardTap) {
    ASSERT_GE(tyre.size(), 14u);
    double tap = t(tyre[0]);
    // The search starts at the dump before the board tap, so a ParSound heard earlier on the road
    // is not taken for this one.
    size_t first = r.indexOf(sound("ParSound"), r.indexOf([&](const json& e) { return e == tyre[0]; }));
    EXPECT_GE(t(r.events[first]) - tap, 0.9);
    EXPECT_LE(t(r.events[first]) - tap, 0.9 + 4 * dt);
    // The board's collider stays until 1.9 s after the tap.
    for (int i = 1; i <= 3; ++i) {
        // From 1.9 s until four frames later (1.97 s at 1/60, 2.03 s at 1/30) either state passes,
        // since the switch falls on a frame and not on the exact time.
        bool on = (*object(tyre[i], "Board"))["collider"]["enabled"];
        double since = t(tyre[i]) - tap;
        if (since < 1.9) {
            EXPECT_TRUE(on) << since;
        }
        if (since > 1.9 + 4 * dt) {
            EXPECT_FALSE(on) << since;
        }
    }
    const char* tools[] = {"TyreRepair/Plaier", "TyreRepair/RubberTool", "TyreRepair/Tool1", "TyreRepair/Gun"};
    const json* when[] = {&tyre[1], &tyre[10], &tyre[11], &tyre[12]};
    // Each hand-out is checked against all four tools: the new one must be draggable, and the
    // earlier and later ones must not be.
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            EXPECT_EQ(carries(*when[i], tools[j], "TyreDrag"), i == j) << "hand-out " << i << ", " << tools[j];
}

TEST_P(Stations, ThePliersFirstTapKeepsItsButtonOffForOnePointOneFiveSeconds) {
    ASSERT_GE(tyre.size(), 10u);
    // Dump 4 shows the button still on, so its time stands for the tap.
    double tap = t(tyre[4]);
    EXPECT_TRUE(enabledButton(tyre[4], "TyreRepair/PPlaier"));
    int seen = 0;
    for (int i = 5; i <= 9; ++i) {
        double since = t(tyre[i]) - tap;
        bool on = enabledButton(tyre[i], "TyreRepair/PPlaier");
        if (since < 1.15) {
            EXPECT_FALSE(on) << since;
        }
        if (since > 1.15 + 4 * dt) {
            EXPECT_TRUE(on) << since;
        }
        ++seen;
    }
    EXPECT_EQ(seen, 5);
}

// The station finish in the tyre station: the one task cheer after the gun is handed out.
std::vector<json> finishes(const Trip& r) {
    // Without such a dump this is SIZE_MAX, the loop does not run and the empty result fails the
    // callers' size check.
    size_t gun = r.indexOf([](const json& e) { return e["event"] == "dump" && carries(e, "TyreRepair/Gun", "TyreDrag"); });
    // If the trace ends before the paint shop loads, indexOf gives SIZE_MAX and the min turns it
    // into the end of the trace.
    size_t paints = std::min(r.indexOf(scene("6Paints"), gun), r.events.size());  // the next station cheers too
    std::vector<json> out;
    for (size_t i = gun; i < paints; ++i)
        if (sound("TaskSounds")(r.events[i])) out.push_back(r.events[i]);
    return out;
}

TEST_P(Stations, TheHeaterGunSealsThePunctureAfterFiveSecondsInItsAreaAndTheStationFinishesOnce) {
    auto done = finishes(r);
    ASSERT_EQ(done.size(), 1u);
    size_t heat = r.indexOf(sound("SteamSound"));
    ASSERT_NE(heat, SIZE_MAX);
    EXPECT_NEAR(t(done[0]) - t(r.events[heat]), 5, 2 * dt);
    EXPECT_NE(r.indexOf(scene("6Paints", true)), SIZE_MAX);
}

TEST_P(Stations, TheFadingMarkSealsThePunctureAfterSixPointSevenSecondsAndTheStationFinishesOnce) {
    const Trip& f = fade(dt);
    ASSERT_EQ(f.code, 0);
    auto done = finishes(f);
    ASSERT_EQ(done.size(), 1u);
    EXPECT_EQ(f.indexOf(sound("SteamSound")), SIZE_MAX) << "outside its area the gun does not heat";
    auto d = f.dumps("8TyreRepair");
    ASSERT_GE(d.size(), 2u);
    // The time runs from the stretch's first dump; the tolerance is about 0.053 s at 1/60 and
    // 0.087 s at 1/30.
    EXPECT_NEAR(t(done[0]) - t(d[0]), 6.7, 0.02 + 2 * dt);
    EXPECT_NEAR((*object(d[1], "NextBtn"))["x"].get<double>(), 3.83, 1e-3);
}

// The mirror station alone for cars 1, 4 and 6: each time only that car's new mirror.
TEST(MirrorStretch, EveryCarGetsOnlyItsOwnNewMirror) {
    const std::pair<int, std::string> cars[] = {{0, "Red"}, {3, "Green"}, {5, "Orange"}};
    std::string text = fixture::readFile(fixture::source("tests/e2e/stations/mirror_for_car.script"));
    for (const auto& [car, colour] : cars) {
        std::string script = text;
        // Each turn replaces one six-letter placeholder and searches again from the start; it ends
        // because no colour contains the placeholder.
        for (size_t at; (at = script.find("COLOUR")) != std::string::npos;) script.replace(at, 6, colour);
        game::resetGameForTests();
        // The car is set after the reset, so that the reset cannot undo it, and before the Trip,
        // whose constructor already plays the stretch.
        game::GameManager::Instance().carNmbr = car;
        Trip r(script, "7MirrorRepairing", 1.0f / 60, "mirror_" + colour);
        ASSERT_EQ(r.code, 0) << colour;
        auto d = r.dumps("7MirrorRepairing");
        ASSERT_EQ(d.size(), 2u) << colour;
        EXPECT_EQ(d[0]["game"]["carNmbr"], car);
        for (const json& o : d[0]["objects"]) {
            std::string path = o["path"];
            if (path.rfind("Drager/", 0) != 0) continue;
            bool mine = path == "Drager/Mirror" + colour;
            EXPECT_EQ(o["active"].get<bool>(), mine) << path;
            EXPECT_EQ(carries(d[0], path, "MirrorDrag"), mine) << path;
        }
        EXPECT_FALSE(active(d[1], "Drager/Mirror" + colour)) << "placed, it vanishes";
        // The mirror on the car is a separate object from the dragged one, so both are checked:
        // the dragged one hidden, this one fully opaque.
        const json* place = object(d[1], "Cars/Car" + colour + "/PMirror" + colour);
        ASSERT_NE(place, nullptr) << colour;
        EXPECT_EQ((*place)["alpha"], 1) << colour;
    }
}

INSTANTIATE_TEST_SUITE_P(FrameTimes, Stations, testing::Values(1.0f / 60, 1.0f / 30),
                         [](const auto& info) { return info.param > 0.02f ? "At30" : "At60"; });

}  // namespace
