/*
 * Tests pieces: fragments in JSON files of their own that a scene pulls in by name, fills with
 * words and changes by object path. The fixture writes pieces and scenes into one content folder
 * and loads them with loadSceneFile; a piece has to be on disk before the load that uses it. The
 * cases go from a full expansion, object by object, to repeated loads, fault texts, the content
 * check, the expansion limits and a scene made ahead by ScenePrefetch.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/content_check.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/scene_prefetch.h"
#include "tests/engine/world_fixture.h"

namespace {

using namespace enginetest;

// A car with a light group, and a stand that holds a car and a sound.
constexpr const char* kCar = R"({"objects": [
    {"name": "Car", "active": false, "sprite": {"art": "car_{car}.svg", "order": 5},
     "children": [{"name": "Lights", "children": [{"name": "L1", "active": false}, {"name": "L2", "active": false}]}]}],
    "sameChildren": ["Car/Lights"]})";
// The use of car inside it is why CarRed counts as coming from "stand/car". Its three top-level
// objects are why a use of stand cannot be given a name.
constexpr const char* kStand = R"({"objects": [
    {"name": "Controller"},
    {"name": "Cars", "children": [{"piece": "car", "with": {"car": "red"}, "name": "CarRed"}]},
    {"name": "Sound", "audio": {"sound": "beep"}}]})";

class PiecesTest : public WorldTest {
protected:
    // Writes or replaces pieces/name.json, beside the scenes folder.
    void piece(const std::string& name, const std::string& text) {
        // Writing a scene is how the content folder is found: scenes/S.json, two levels up. It
        // leaves S.json holding {}, so pieces must be written before a scene S whose text matters.
        fs::path dir = traced.writeScene("S", "{}").parent_path().parent_path() / "pieces";
        fs::create_directories(dir);
        // The temporary stream closes at the end of the statement, so the file is complete before
        // a load reads it.
        std::ofstream(dir / (name + ".json")) << text;
    }
    // Takes the whole list, brackets included, unlike a BadFile row.
    eng::SceneLoadResult load(const std::string& objects) {
        fs::path file = traced.writeScene("S", R"({"objects": )" + objects + "}");
        w.beginLoading();
        eng::SceneLoadResult r = eng::loadSceneFile(w, file);
        // A load with errors drops its objects here, so the pointers in r.objects may be followed
        // afterwards only when r.errors is empty.
        w.endLoading(r.errors.empty());
        return r;
    }
    // Ends each fault with a newline. One find then searches them all, and equality with a fault
    // plus one newline proves it was the only one.
    static std::string joined(const std::vector<std::string>& errors) {
        std::string all;
        for (auto& e : errors) all += e + "\n";
        return all;
    }
};

TEST_F(PiecesTest, UseSetsAddsAndLeavesOutByNameAndFillsInWords) {
    piece("car", kCar);
    piece("stand", kStand);
    eng::SceneLoadResult r = load(R"([
        {"name": "Sky"},
        {"piece": "stand",
         "set": {"Cars/CarRed": {"sprite": {"order": 9}}, "Sound": {"audio": null, "position": [1, 2]}},
         "add": {"Cars": [{"name": "Wash"}, {"piece": "car", "with": {"car": "blue"}, "name": "CarBlue"}]},
         "leaveOut": ["Controller"]},
        {"name": "Ground"}])");
    ASSERT_EQ(r.errors, std::vector<std::string>{});
    std::vector<std::string> paths;
    for (auto* o : r.objects) paths.push_back(o->path());
    // The use expands in its place between Sky and Ground. Controller is left out, and what "add"
    // brings follows the piece's own children, so Wash comes after CarRed and its lights. That
    // puts CarRed at 2, Wash at 6, CarBlue at 7 and Sound at 11, the indexes used below.
    EXPECT_EQ(paths, (std::vector<std::string>{"Sky", "Cars", "Cars/CarRed", "Cars/CarRed/Lights",
                                               "Cars/CarRed/Lights/L1", "Cars/CarRed/Lights/L2", "Cars/Wash",
                                               "Cars/CarBlue", "Cars/CarBlue/Lights", "Cars/CarBlue/Lights/L1",
                                               "Cars/CarBlue/Lights/L2", "Sound", "Ground"}));
    auto* red = r.objects[2]->get<eng::SpriteRenderer>();
    // The stand fills {car} with red in its own use; the scene's added use fills it with blue.
    EXPECT_EQ(red->art, "car_red.svg");
    EXPECT_EQ(red->sortingOrder, 9);  // changed by name; the rest of the sprite stays
    EXPECT_EQ(r.objects[7]->get<eng::SpriteRenderer>()->art, "car_blue.svg");
    // "set" named only the sprite's order, so the piece's "active": false still holds.
    EXPECT_FALSE(r.objects[2]->activeSelf());
    // null in "set" takes a whole part away, while the position given beside it is still applied.
    EXPECT_FALSE(r.objects[11]->has<eng::AudioSource>());
    EXPECT_EQ(r.objects[11]->localPosition().y, 2);
    // The text is the chain of pieces, outermost first. An object the scene wrote itself has no
    // entry.
    EXPECT_EQ(r.pieces.at(r.objects[2]), "stand/car");
    EXPECT_EQ(r.pieces.at(r.objects[11]), "stand");
    EXPECT_EQ(r.pieces.count(r.objects[6]), 0u);  // added by the scene
    EXPECT_EQ(r.pieces.count(r.objects[0]), 0u);
}

// A scene is parsed and expanded once and kept; a piece rewritten in place (same length, so
// nothing but its text tells) is seen at the next load, and a kept scene's faults are told
// at every load, not only the first.
TEST_F(PiecesTest, KeptScenesFollowTheirPiecesAndTellTheirFaultsEveryLoad) {
    piece("car", kCar);
    const std::string scene = R"([{"piece": "car", "with": {"car": "red"}}])";
    std::string van = kCar;
    // Both spellings have 9 characters, which keeps the file's length the same.
    van.replace(van.find("car_{car}"), 9, "van_{car}");
    for (const auto& [text, art] : {std::pair{std::string(kCar), "car_red.svg"}, std::pair{van, "van_red.svg"}}) {
        piece("car", text);
        // The first round must notice the rewritten piece; the second, with nothing changed, must
        // give the same art.
        for (int again = 0; again < 2; ++again) {
            eng::SceneLoadResult r = load(scene);
            ASSERT_EQ(r.errors, std::vector<std::string>{});
            ASSERT_FALSE(r.objects.empty());
            EXPECT_EQ(r.objects[0]->get<eng::SpriteRenderer>()->art, art);
        }
    }
    // A use that comes after a fault in its scene is not kept: the piece's own fault is told
    // again by the scene that uses it alone.
    piece("odd", R"({"objects": [{"name": "O"}], "extra": 1})");
    // Both scenes hold the same use, odd named P. In the first it follows a use that already
    // failed; had its result been kept from there without the fault, the second scene would load
    // with nothing told.
    for (const char* objects : {R"([{"piece": "odd"}, {"piece": "odd", "name": "P"}])", R"([{"piece": "odd", "name": "P"}])"}) {
        eng::SceneLoadResult r = load(objects);
        EXPECT_NE(joined(r.errors).find(R"(piece "odd": unknown key "extra")"), std::string::npos) << objects;
    }
    for (int again = 0; again < 2; ++again) {
        eng::SceneLoadResult r = load(R"([{"piece": "nope"}])");
        // A missing piece gives one fault on the first load and again on the repeat.
        ASSERT_EQ(r.errors.size(), 1u) << joined(r.errors);
        EXPECT_NE(r.errors[0].find("piece \"nope\""), std::string::npos) << r.errors[0];
    }
}

TEST_F(PiecesTest, BrokenUsesAreFaultsNamingSceneAndPiece) {
    piece("car", kCar);
    piece("stand", kStand);
    // The loop closes through a nested child, and the fault spells out the chain from the piece
    // the scene used to the first name that returns.
    piece("loopA", R"({"objects": [{"name": "A", "children": [{"piece": "loopB"}]}]})");
    piece("loopB", R"({"objects": [{"piece": "loopA"}]})");
    piece("typo", R"({"objects": [{"name": "Board", "colider": {}}]})");
    piece("notjson", R"({"objects": [)");
    // Paths in "set" reach into nested uses: Cars/CarRed is accepted, while Cars/CarRed/Light is
    // not, as the group is called Lights.
    struct Case {
        const char* objects;
        const char* fault;
    } cases[] = {
        {R"([{"piece": "stnd"}])", R"(S.json: piece "stnd": does not exist (no pieces/stnd.json))"},
        {R"([{"piece": "loopA"}])", R"(S.json: piece "loopA": uses itself (loopA -> loopB -> loopA))"},
        {R"([{"piece": "stand", "set": {"Bord": {"active": false}}}])",
         R"(S.json: piece "stand": "set" names "Bord", which is not in the piece)"},
        {R"([{"piece": "stand", "set": {"Cars/CarRed/Light": {"active": false}}}])",
         R"(S.json: piece "stand": "set" names "Cars/CarRed/Light", which is not in the piece)"},
        {R"([{"piece": "stand", "add": {"Carz": []}}])",
         R"(S.json: piece "stand": "add" names "Carz", which is not in the piece)"},
        {R"([{"piece": "stand", "leaveOut": ["Sond"]}])",
         R"(S.json: piece "stand": "leaveOut" names "Sond", which is not in the piece)"},
        {R"([{"piece": "stand", "set": {"Cars": {"children": []}}}])",
         R"(S.json: piece "stand": "set" of "Cars" cannot change "children")"},
        {R"([{"piece": "stand", "name": "Stand"}])", R"(S.json: piece "stand": has 3 top-level objects)"},
        {R"([{"piece": "typo"}])", R"(S.json: Board (piece "typo"): unknown key "colider")"},
        // A reference is resolved once the whole scene is made, and still names its piece.
        {R"([{"piece": "stand", "set": {"Cars/CarRed": {"behaviours": [{"type": "TestProbe", "fields": {"Target": "Nowhere"}}]}}}])",
         R"(S.json: Cars/CarRed (piece "stand/car"): TestProbe.Target "Nowhere" is no object of this scene)"},
        {R"([{"piece": "notjson"}])", R"(S.json: piece "notjson": is not valid JSON)"},
        {R"([{"piece": 3}])", R"(S.json: "piece" must be the name of a piece)"},
    };
    for (const Case& c : cases) {
        eng::SceneLoadResult r = load(c.objects);
        // Looks for the fault inside the joined text, so a row does not rule out further faults.
        EXPECT_NE(joined(r.errors).find(c.fault), std::string::npos) << c.objects << "\n--- got:\n" << joined(r.errors);
    }
}

// The content check sees the expanded scene: faults in a piece's objects name the piece,
// and a group that later scenes reach by index must keep the piece's children.
TEST_F(PiecesTest, ContentCheckNamesThePieceAndHoldsGroupsToIt) {
    piece("car", kCar);
    piece("stand", kStand);
    // Also leaves a placeholder S.json, which is overwritten below.
    fs::path content = traced.writeScene("S", "{}").parent_path().parent_path();
    std::ofstream(content / "scenes" / "build.json") << R"(["S", "T"])";
    // The piece car lists Car/Lights under "sameChildren", so the added L3 makes three children
    // where two are expected.
    std::ofstream(content / "scenes" / "S.json") << R"({"objects": [{"piece": "stand",
        "add": {"Cars/CarRed/Lights": [{"name": "L3"}]}}]})";
    // Own/Lights is written by hand without a piece and is still held to car's group. It has the
    // same two names, but swapped, and order counts.
    std::ofstream(content / "scenes" / "T.json") << R"({"objects": [
        {"name": "Own", "children": [{"name": "Lights", "children": [{"name": "L2"}, {"name": "L1"}]}]}]})";
    // Works on the folder alone; no scene is loaded into the world. No art is written either,
    // which gives the car_red.svg fault.
    std::string all = joined(eng::checkContent(content).errors);
    for (const char* fault : {
             R"(S.json: Cars/CarRed (piece "stand/car"): art file "car_red.svg" does not exist)",
             R"(S.json: Cars/CarRed/Lights (piece "stand/car"): children differ from piece "car": expected [L1, L2], found [L1, L2, L3])",
             R"(T.json: Own/Lights: children differ from piece "car": expected [L1, L2], found [L2, L1])",
         })
        EXPECT_NE(all.find(fault), std::string::npos) << fault << "\n--- got:\n" << all;
}

// Uses that would expand without end (a chain of pieces, each using the next twice, words
// doubling at every level) stop at the first limit with one fault, and the scene has no
// objects; at the limit itself a scene loads.
TEST_F(PiecesTest, ExpansionLimitsEndTheSceneWithOneFault) {
    // Builds a JSON list of count copies, brackets included, with a comma before each but the
    // first.
    auto objects = [](int count, const std::string& object) {
        std::string list = "[";
        for (int i = 0; i < count; ++i) list += (i ? "," : "") + object;
        return list + "]";
    };
    // Wraps inner from the inside out in that many objects named L, so a plain object inside ends
    // up one level deeper than the count.
    auto nested = [](int levels, const std::string& inner) {
        std::string o = inner;
        for (int i = 0; i < levels; ++i) o = R"({"name": "L", "children": [)" + o + "]}";
        return o;
    };
    // 100 uses make exactly 20000 objects, the limit; 101 make 20200.
    piece("wide", R"({"objects": )" + objects(200, R"({"name": "W"})") + "}");
    // Each file alone stays under 64 levels, with 40 wrappers and one inner entry. Together they
    // make 40 + 40 + 1 = 81, so depth has to be counted across pieces.
    piece("deep", R"({"objects": [)" + nested(40, R"({"piece": "deeper"})") + "]}");
    piece("deeper", R"({"objects": [)" + nested(40, R"({"name": "End"})") + "]}");
    // Links c0 to c8, each to the next. From c0 the ninth piece, c8, is one too deep, while a
    // scene that starts at c2 reaches c9 as its eighth.
    for (int i = 0; i < 9; ++i)
        piece("c" + std::to_string(i), R"({"objects": [{"name": "C", "children": [{"piece": "c)" + std::to_string(i + 1) + R"("}]}]})");
    piece("c9", R"({"objects": [{"name": "End"}]})");
    piece("named", R"({"objects": [{"name": "N{x}"}]})");
    // Five uses of 900 KB make 4500 KB, over the 4096 KB in 4 MB; four would make 3600. The long
    // tag holds no word to fill in, and the fault expected is the one for the total.
    piece("big", R"({"objects": [{"name": "B", "tag": ")" + std::string(900 * 1024, 'b') + R"("}]})");
    // One more than the 64 trigger colliders allowed; the next piece likewise has one more than
    // 2000 colliders.
    piece("triggers", R"({"objects": )" + objects(65, R"({"name": "T", "collider": {"trigger": true}})") + "}");
    piece("buttons", R"({"objects": )" + objects(2001, R"({"name": "B", "collider": {}})") + "}");
    struct Case {
        std::string objects;
        const char* fault;
    } cases[] = {
        {objects(101, R"({"piece": "wide"})"), "S.json: has more than 20000 objects (pieces expanded)"},
        {R"([{"piece": "deep"}])", "S.json: nests objects more than 64 levels deep (pieces expanded)"},
        {R"([{"piece": "c0"}])", R"(S.json: piece "c8": pieces use pieces more than 8 deep (c0 -> c1 -> c2 -> c3 -> c4 -> c5 -> c6 -> c7 -> c8))"},
        {R"([{"piece": "named", "with": {"x": ")" + std::string(4097, 'x') + R"("}}])",
         R"(S.json: piece "named": a text grows past 4096 characters as the "with" words are written in)"},
        {objects(5, R"({"piece": "big"})"), "S.json: its pieces expand to more than 4 MB of text"},
        {R"([{"piece": "triggers"}])", "S.json: has more than 64 trigger colliders (pieces expanded)"},
        {R"([{"piece": "buttons"}])", "S.json: has more than 2000 colliders (pieces expanded)"},
    };
    for (const Case& c : cases) {
        eng::SceneLoadResult r = load(c.objects);
        // Equality, not a search: expansion must stop at the first limit and not add a fault for
        // every further use. Only the first 200 characters of the scene are printed, as some run
        // to thousands.
        EXPECT_EQ(joined(r.errors), std::string(c.fault) + "\n") << c.objects.substr(0, 200);
        EXPECT_TRUE(r.objects.empty());
    }
    eng::SceneLoadResult atTheLimits = load(objects(100, R"({"piece": "wide"})"));
    EXPECT_EQ(atTheLimits.errors, std::vector<std::string>{});
    EXPECT_EQ(atTheLimits.objects.size(), 20000u);
    EXPECT_EQ(load(R"([{"piece": "c2"}])").errors, std::vector<std::string>{});  // c2 to c9: eight deep
}

// A scene made ahead on the prefetch thread loads with the objects and the faults, named
// for its file, that a load making it itself gives.
TEST_F(PiecesTest, APrefetchedSceneLoadsAndReportsAsOneMadeAtItsLoad) {
    piece("car", kCar);
    // The scene and its piece are on disk before the prefetch begins, and the braces around the
    // prefetch end it before the load.
    const fs::path file =
        traced.writeScene("S", R"({"objects": [{"piece": "car", "with": {"car": "red"}}, {"piece": "stnd"}]})");
    { eng::ScenePrefetch ahead(file.parent_path().parent_path(), {"S", "../S", "Missing"}); }
    // The fixture's load() would not do here: it rewrites S.json after the prefetch, and it ends
    // the loading before the paths can be read.
    w.beginLoading();
    eng::SceneLoadResult r = eng::loadSceneFile(w, file);
    std::vector<std::string> paths;
    // Read now, because endLoading(false) below discards the objects.
    for (auto* o : r.objects) paths.push_back(o->path());
    w.endLoading(false);
    // Only the scene's own fault is told; "../S" and "Missing", also handed to the prefetch, add
    // nothing to this load.
    EXPECT_EQ(r.errors, std::vector<std::string>{R"(S.json: piece "stnd": does not exist (no pieces/stnd.json))"});
    // An unknown piece does not stop the rest: the good use of car is still made, unlike at an
    // expansion limit, where no objects remain.
    EXPECT_EQ(paths, (std::vector<std::string>{"Car", "Car/Lights", "Car/Lights/L1", "Car/Lights/L2"}));
}

}  // namespace
