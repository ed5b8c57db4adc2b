/*
 * Checks the dent and engine repairs from the dumps and events of a Trip instead of driving the
 * game in each test. Dumps are picked by position within their scene, so d[0], d[1] and the rest
 * depend on the order in which the played script takes them, and an added dump shifts the indexes
 * here. Small helpers look an object up by path and turn a missing one into false or -1. The
 * timing test reads sound events instead, over both laps of both trips, and lets its tolerance
 * follow the frame time.
 */
#include "road_fixture.h"

namespace {

using namespace road;

// The dent and engine stations as the road plays them, and their timings read from the
// trace at both frame times.
class DentEngineRoad : public RoadTest<> {
protected:
    const Trip& r = trip();
};

// An object that is missing or has no alpha gives -1, which counts as faded where at most 0 is
// asked and fails where exactly 1 is.
float alpha(const json& dump, const std::string& path) {
    const json* o = object(dump, path);
    return o && o->contains("alpha") ? (*o)["alpha"].get<float>() : -1;
}
// False means inactive or not in the dump at all.
bool active(const json& dump, const std::string& path) {
    const json* o = object(dump, path);
    return o && (*o)["active"].get<bool>();
}
// Only a missing object is turned into false; one that is found must have a button entry.
bool buttonOn(const json& dump, const std::string& path) {
    const json* o = object(dump, path);
    return o && (*o)["button"]["enabled"].get<bool>();
}

// Play and stop times of a sound object, in trace order.
std::vector<std::pair<double, std::string>> soundTimes(const Trip& t, const std::string& name) {
    std::vector<std::pair<double, std::string>> out;
    for (auto& e : t.events)
        if (e["event"] == "sound" && e["object"] == name) out.push_back({e["t"].get<double>(), e["action"]});
    return out;
}

TEST_F(DentEngineRoad, WelderThenHammerAreHandedOutAndEachTapFadesOneDent) {
    auto d = r.dumps("4DentRepairing");
    // d[1] has the welder handed out, d[2] the hammer, and d[3] to d[5] follow the three taps;
    // d[6] comes after the dialog's answer.
    ASSERT_GE(d.size(), 7u);
    EXPECT_TRUE(carries(d[1], "Tools/Welder", "DentRepairDrag"));
    EXPECT_FALSE(carries(d[1], "Tools/Hammer", "DentRepairDrag"));
    EXPECT_TRUE(carries(d[2], "Tools/Hammer", "DentRepairDrag"));
    EXPECT_FALSE(active(d[2], "Tools/Welder"));
    EXPECT_FALSE(active(d[2], "Cars/DentWork/Seam"));
    const char* dents[] = {"Cars/DentWork/Dents/Dent1", "Cars/DentWork/Dents/Dent2", "Cars/DentWork/Dents/Dent3"};
    for (int tap = 0; tap < 3; ++tap)
        for (int dent = 0; dent < 3; ++dent) {
            // Each tap fades one more dent and leaves the rest whole: d[3] has Dent1 faded and the
            // other two at 1, d[5] has all three faded.
            if (dent <= tap) {
                EXPECT_LE(alpha(d[3 + tap], dents[dent]), 0) << "tap " << tap << " dent " << dent;
            } else {
                EXPECT_FLOAT_EQ(alpha(d[3 + tap], dents[dent]), 1) << "tap " << tap << " dent " << dent;
            }
        }
    EXPECT_FALSE(active(d[5], "Cars/DentWork/PHammer"));
}

TEST_F(DentEngineRoad, FirstFinishCountsAndOpensTheDialogUntilAnswered) {
    auto d = r.dumps("4DentRepairing");
    ASSERT_GE(d.size(), 7u);
    EXPECT_EQ(d[0]["game"]["currentaddnumber"], 0);
    EXPECT_EQ(d[0]["prefs"]["rateUsCheck"], 0);
    // The finish is counted in the game's state and in the stored preferences alike, and both must
    // move from 0 to 1.
    EXPECT_EQ(d[5]["game"]["currentaddnumber"], 1);
    EXPECT_EQ(d[5]["prefs"]["rateUsCheck"], 1);
    EXPECT_TRUE(active(d[5], "RateUsBox"));
    EXPECT_FALSE(buttonOn(d[5], "NextBtn"));
    EXPECT_FALSE(active(d[6], "RateUsBox"));
    EXPECT_TRUE(buttonOn(d[6], "NextBtn"));
    // The answer given leaves rated at 0, so finishes go on being counted: the next test finds 2.
    EXPECT_EQ(d[6]["prefs"]["rated"], 0);
    EXPECT_NE(r.indexOf([](const json& e) { return e["event"] == "log" && e["text"] == "Network is ok!"; }), SIZE_MAX);
}

// The second car's dent station is the second finish on this device: an even count, so
// no dialog, and the Next button works at once.
TEST_F(DentEngineRoad, SecondFinishCountsOnWithoutTheDialog) {
    auto d = r.lap(1).dumps("4DentRepairing");
    // The second lap takes a single dump at this station, after the finish, so d[0] here is not
    // the untouched station it is in the first lap.
    ASSERT_EQ(d.size(), 1u);
    EXPECT_EQ(d[0]["game"]["currentaddnumber"], 2);
    EXPECT_EQ(d[0]["prefs"]["rateUsCheck"], 2);
    EXPECT_FALSE(active(d[0], "RateUsBox"));
    EXPECT_TRUE(buttonOn(d[0], "NextBtn"));
}

TEST_F(DentEngineRoad, EveryEngineToolIsHandedOutInTheOrderOfDrag) {
    auto d = r.dumps("5EngineRepairing");
    const std::vector<std::string> parts = {"Engine", "Ac", "Wires", "Battery", "BatteryClip", "OilBottel", "WaterBottel", "BWires"};
    // Ten dumps at least: d[0] before any hand-out, d[1] to d[8] one for each part, and d[9] with
    // the engine done.
    ASSERT_GE(d.size(), parts.size() + 2);
    EXPECT_TRUE(active(d[0], "EngineBay"));
    // Every part is checked against every hand-out, so exactly one may be draggable at a time: in
    // d[3], where i is 2, only Wires.
    for (size_t i = 0; i < parts.size(); ++i)
        for (size_t j = 0; j < parts.size(); ++j)
            EXPECT_EQ(carries(d[i + 1], "Parts/" + parts[j], "EngingeRapairingDrag"), i == j)
                << "hand-out " << i << ", " << parts[j];
    const json& done = d[parts.size() + 1];
    const json* next = object(done, "NextBtn");
    ASSERT_NE(next, nullptr);
    EXPECT_NEAR((*next)["x"].get<double>(), 3.83, 1e-3);
    EXPECT_NEAR((*next)["y"].get<double>(), -1.05, 1e-3);
    for (const char* wire : {"EngineBay/PBWires/WireRed", "EngineBay/PBWires/WireBlack", "EngineBay/PBWires/WireYellow"})
        EXPECT_TRUE(active(done, wire)) << wire;
    EXPECT_NE(r.indexOf(scene("6Interiors Repair", true)), SIZE_MAX);
}

// At 1/60 s and at 1/30 s, on each car's pass: the welding's sparks sound for its 5 s of
// contact, each hammering sounds for its 5.7 s of the tap's 6.94 s, the oil runs for 5 s.
using DentEngineTimings = RoadTest<>;

TEST_F(DentEngineTimings, SoundsRunTheirGameTimeAtBothFrameTimes) {
    const Trip& slow = trip30();
    for (const Trip* road : {&trip(), &slow})
        for (size_t n : {0u, 1u}) {
            SCOPED_TRACE("lap " + std::to_string(n));
            const Trip t = road->lap(n);
            ASSERT_EQ(t.code, 0);
            // The tolerances below allow about one frame, as the game moves on in whole frames:
            // the hammer's 5.7 s may be off by about 0.018 s at 1/60 and 0.034 s at 1/30.
            const double frame = road == &slow ? 1.0 / 30 : 1.0 / 60;
            auto sparks = soundTimes(t, "SparkSound");
            ASSERT_GE(sparks.size(), 2u);
            EXPECT_EQ(sparks.front().second, "play");
            // Measured from the first event to the last, so the sparks may stop and start again in
            // between.
            EXPECT_NEAR(sparks.back().first - sparks.front().first, 5.0, 0.02 + frame);
            auto hammer = soundTimes(t, "HammerSound");
            // Three taps give three pairs of events: tap i starts at 2 * i and ends at 2 * i + 1,
            // so the second tap is events 2 and 3.
            ASSERT_EQ(hammer.size(), 6u);
            for (int i = 0; i < 3; ++i) {
                EXPECT_EQ(hammer[2 * i].second, "play");
                EXPECT_NEAR(hammer[2 * i + 1].first - hammer[2 * i].first, 5.7, frame + 1e-3) << "tap " << i;
            }
            auto pour = soundTimes(t, "PourSound");
            // Two pours make four events, and each pair is timed by itself, which leaves out the
            // pause between them.
            ASSERT_EQ(pour.size(), 4u);
            EXPECT_NEAR(pour[1].first - pour[0].first, 5.001, frame + 1e-3);
            EXPECT_NEAR(pour[3].first - pour[2].first, 5.0, frame + 1e-3);
        }
}

}  // namespace
