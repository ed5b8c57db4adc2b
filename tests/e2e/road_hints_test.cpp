// The whole road with a look at the screen each time the child is about to touch it: in a
// station the game has been waiting for that touch, and unless a grown-ups' dialog or an ad
// is up, a hint hand must be in view, drawn above the close-ups, pointing at something the
// child can touch there, and at the Next button once the station is done.
#include <sstream>

#include "road_fixture.h"

namespace {

using road::json;

struct Look {
    std::string script;                // the road with a `dump` before every touch, and no other
    std::vector<std::string> touches;  // the touch after each of those dumps
};

Look lookBeforeEveryTouch(const std::string& road) {
    Look look;
    std::istringstream in(road);
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line.substr(0, line.find('#')));
        std::string verb, what;
        words >> verb >> what;
        if (verb == "dump") continue;
        if (verb == "tap" || verb == "press") {
            look.script += "dump\n";
            look.touches.push_back(verb + " " + what);
        }
        look.script += line + "\n";
    }
    return look;
}

// What a hint in this dump points at, or "" when no hint shows: the next-touch hand says
// what it points at, the board's hand points at the board.
std::string hinted(const json& dump) {
    for (const json& o : dump["objects"]) {
        if (o.contains("pointsAt")) return o["pointsAt"];
        if (o["active"] == true && o["path"].get<std::string>().ends_with("Indicators/HintHand")) return "Board";
    }
    return "";
}

// A layer over the play with its own buttons: a grown-ups' dialog or an ad, drawn above
// the hint layer.
bool layerAbovePlay(const json& dump) {
    for (const json& o : dump["objects"])
        if (o["active"] == true && o.value("order", 0) >= 60 && o.contains("collider") && o["collider"]["enabled"] == true)
            return true;
    return false;
}

bool touchable(const json* o) {
    if (!o || o->value("active", false) == false) return false;
    if (o->contains("button")) return (*o)["button"]["enabled"] == true;
    return o->contains("collider") && (*o)["collider"]["enabled"] == true;
}

// The highest sorting order of what is shown below a tool in the finger (50).
int topOfThePlay(const json& dump) {
    int top = 0;
    for (const json& o : dump["objects"])
        if (o["active"] == true && o.contains("order") && o["order"] < 50 && o["path"] != "NextHint/Hand")
            top = std::max(top, o["order"].get<int>());
    return top;
}

TEST(RoadHints, WheneverAStationWaitsForTheChildAHintAboveThePlayPointsAtSomethingTouchable) {
    const Look look = lookBeforeEveryTouch(road::script());
    const road::Trip t(look.script, "", 1.0f / 60, "road-hints");
    ASSERT_EQ(t.code, 0);
    const std::vector<json> dumps = t.dumps();
    ASSERT_EQ(dumps.size(), look.touches.size());
    int looked = 0, nexts = 0;
    for (size_t i = 0; i < dumps.size(); ++i) {
        const json& dump = dumps[i];
        if (!road::object(dump, "NextHint") || layerAbovePlay(dump)) continue;  // not a station's own play
        ++looked;
        std::string at = hinted(dump);
        std::string where = std::string(dump["scene"]) + " before " + look.touches[i] + " at frame " +
                            std::to_string(dump["frame"].get<long>());
        if (at.empty()) {
            ADD_FAILURE() << where << ": no hint in view";
            continue;
        }
        EXPECT_TRUE(touchable(road::object(dump, at))) << where << ": the hint points at " << at << ", which cannot be touched";
        if (at != "Board") {
            EXPECT_GT((*road::object(dump, "NextHint/Hand"))["order"].get<int>(), topOfThePlay(dump)) << where;
        }
        if (look.touches[i] == "tap NextBtn") {
            ++nexts;
            EXPECT_EQ(at, "NextBtn") << where;
        }
    }
    EXPECT_GT(looked, 100) << "the road touches every station many times";
    EXPECT_GE(nexts, 20) << "every station's Next, twice round";
}

}  // namespace
