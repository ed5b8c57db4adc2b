// The whole road with a look at the screen each time the child is about to touch it: in a
// station the game has been waiting for that touch, and unless a grown-ups' dialog or an ad
// is up, a hint hand must be in view, drawn above the close-ups, pointing at something the
// child can touch there, and at the Next button once the station is done; and neither what
// the child touches nor what the hint points at lies in the home button's corner.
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

// The first shown object named `name` (or at that path).
const json* shown(const json& dump, const std::string& name) {
    for (const json& o : dump["objects"]) {
        const std::string path = o["path"];
        if (o["active"] == true && (path == name || path.ends_with("/" + name))) return &o;
    }
    return nullptr;
}

// Where a finger aims at an object: its collider's centre, else its place.
std::pair<double, double> aim(const json& o) {
    if (o.contains("collider")) return {o["collider"]["x"], o["collider"]["y"]};
    return {o["x"], o["y"]};
}

TEST(RoadHints, NothingTheChildTouchesOrIsShownToTouchLiesInTheHomeCorner) {
    const Look look = lookBeforeEveryTouch(road::script());
    const road::Trip t(look.script, "", 1.0f / 60, "road-home-corner");
    ASSERT_EQ(t.code, 0);
    const std::vector<json> dumps = t.dumps();
    ASSERT_EQ(dumps.size(), look.touches.size());
    // The home button is 0.8 across; a tool button, the largest thing a finger aims at in a
    // corner, about 1.1: their middles this far apart on one axis keep them apart.
    constexpr double kClear = 0.95;
    int looked = 0;
    for (size_t i = 0; i < dumps.size(); ++i) {
        const json& dump = dumps[i];
        const json* home = road::object(dump, "HomeHold");
        if (!home) continue;
        const auto [hx, hy] = aim(*home);
        std::vector<std::string> wanted;
        const std::string touch = look.touches[i].substr(look.touches[i].find(' ') + 1);
        if (touch != "HomeHold") wanted.push_back(touch);
        if (std::string at = hinted(dump); !at.empty()) wanted.push_back(at);
        for (const std::string& name : wanted) {
            const json* o = shown(dump, name);
            if (!o) continue;  // a press at a point, or a name the dump shows under its path
            ++looked;
            const auto [x, y] = aim(*o);
            EXPECT_TRUE(std::abs(x - hx) >= kClear || std::abs(y - hy) >= kClear)
                << dump["scene"] << " before " << look.touches[i] << ": " << name << " at " << x << ", " << y
                << " is in the home button's corner";
        }
    }
    EXPECT_GT(looked, 100);
}

}  // namespace

