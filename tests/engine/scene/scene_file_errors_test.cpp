/*
 * Loads one good scene file and many broken ones, and compares the outcome with the exact objects
 * or the exact list of fault texts expected. load() writes the text as scene Bad, calls
 * loadSceneFile between beginLoading and endLoading, and keeps what endLoading returns. The good
 * case checks field values and references; the parameterized case takes a BadFile row and expects
 * its one fault and no objects left. The expected texts begin with Bad.json, so the scene name in
 * load() and the rows must change together.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/button.h"
#include "engine/scene/scene_loader.h"
#include "tests/engine/world_fixture.h"

namespace {

using namespace enginetest;
using Errors = std::vector<std::string>;

// A behaviour whose scene must set its reference.
class Linked : public eng::Behaviour {
public:
    // Null until the loader fills it; the requiredRefMissing row expects a fault when a TestLinked
    // gives no Board.
    eng::GameObject* Board = nullptr;
};

// The lambda runs during static initialization, before a test body does, so scene text can name
// the type TestLinked and its field. The bool only gives that call a place to run.
const bool linkedRegistered = [] {
    eng::Registry::global().add<Linked>("TestLinked").field("Board", &Linked::Board);
    return true;
}();

// Calls loadSceneFile directly instead of the world's own scene switch, so a test gets the errors
// and objects back as a value.
class SceneFileTest : public WorldTest {
protected:
    eng::SceneLoadResult load(const std::string& text) {
        fs::path file = traced.writeScene("Bad", text);
        w.beginLoading();
        eng::SceneLoadResult r = eng::loadSceneFile(w, file);
        // Passing false for a load with errors is what must throw its objects away; the broken
        // files then expect this list to be empty.
        loaded = w.endLoading(r.errors.empty());
        return r;
    }
    // Result of the latest load, overwritten by the next one.
    std::vector<eng::GameObject*> loaded;
};

TEST_F(SceneFileTest, GoodFileSetsFieldsAndResolvesReferencesWithoutHooks) {
    eng::SceneLoadResult r = load(R"({"objects": [
        {"name": "Cars", "children": [{"name": "Car3", "active": false}, {"name": "Wheel"}]},
        {"name": "Board"},
        {"name": "Ctrl", "behaviours": [
            {"type": "TestProbe", "fields": {"Speed": 2.5, "Count": 3, "Flag": true, "Label": "hi", "Drift": [-1.5, 2],
                                              "Target": "Cars/Car3", "Targets": ["Board", "Wheel"]}},
            {"type": "TestLinked", "fields": {"Board": "Board"}}]},
        {"name": "Btn", "collider": {}, "button": {"method": "Tap", "target": "Ctrl", "arg": 4}}]})");
    ASSERT_EQ(r.errors, Errors{});
    // Objects come parent first, then children, in file order: Cars 0, Car3 1, Wheel 2, Board 3,
    // Ctrl 4, Btn 5. The indexes below rest on this, and the assert stops the test before they
    // could run past the end.
    ASSERT_EQ(r.objects.size(), 6u);
    auto* p = r.objects[4]->get<Probe>();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->Speed, 2.5f);
    EXPECT_EQ(p->Count, 3);
    EXPECT_TRUE(p->Flag);
    EXPECT_EQ(p->Label, "hi");
    EXPECT_EQ(p->Drift, (eng::Vec2{-1.5f, 2}));
    EXPECT_EQ(p->Target, r.objects[1]) << "a reference may point at an inactive object";
    // The list keeps the order of the field, Board then Wheel, not that of the scene. Wheel is
    // found by its bare name although it is a child, which works because the name occurs once
    // here.
    EXPECT_EQ(p->Targets, (std::vector<eng::GameObject*>{r.objects[3], r.objects[2]}));
    EXPECT_EQ(r.objects[4]->get<Linked>()->Board, r.objects[3]);
    auto* b = r.objects[5]->get<eng::Button>();
    EXPECT_EQ(b->target, r.objects[4]);
    EXPECT_EQ(b->arg, 4);
    // Read after endLoading(true), so ending a clean load must not wake Ctrl's TestProbe either.
    EXPECT_EQ(Probe::log, std::vector<std::string>{}) << "loading runs no hook";
}

struct BadFile {
    // Becomes the test's name suffix through the lambda at the end of the suite, so it must be
    // unique and made of characters a test name allows.
    const char* what;
    // Spliced in after two Wheel entries and before the closing bracket, so it holds object
    // entries without brackets of their own.
    std::string objects;  // the "objects" list
    // Compared for equality, so it is the whole message, file name included.
    std::string error;
};

class SceneFileErrors : public SceneFileTest, public testing::WithParamInterface<BadFile> {};

TEST_P(SceneFileErrors, NameTheFileTheObjectPathAndTheFault) {
    const BadFile& c = GetParam();
    // The two Wheels give ambiguousRef a name that matches twice; a row that needs a unique name
    // must use another.
    eng::SceneLoadResult r = load(R"({"objects": [{"name": "Wheel"}, {"name": "Wheel"}, )" + c.objects + "]}");
    // A list of exactly one also fails when a single mistake brings a second, follow-on fault.
    EXPECT_EQ(r.errors, Errors{c.error});
    EXPECT_EQ(loaded.size(), 0u) << "nothing of a failed file stays";
}

// Puts the text in unquoted as the value of "fields", so a row can also pass something that is not
// an object, such as [1]. The object is named Car, which is why these faults read "Car:
// TestProbe".
std::string probeWith(const std::string& fields) {
    return R"({"name": "Car", "behaviours": [{"type": "TestProbe", "fields": )" + fields + "}]}";
}

// Wrong type and out of range are separate faults: 1.5 for Count is the wrong type, while
// 2147483648 is a whole number but too large. That value is one past the largest 32-bit int, and
// 1e39 is beyond the largest float, about 3.4e38, so the range has to be checked before the value
// is narrowed.
INSTANTIATE_TEST_SUITE_P(
    Faults, SceneFileErrors,
    testing::Values(
        BadFile{"unknownKey", R"({"name": "Cars", "children": [{"name": "Car3", "colider": {}}]})",
                R"(Bad.json: Cars/Car3: unknown key "colider")"},
        BadFile{"unknownPartKey", R"({"name": "Car", "sprite": {"art": "car.svg", "colour": [1, 0, 0]}})",
                R"(Bad.json: Car: unknown key "colour")"},
        BadFile{"unknownBehaviourKey", R"({"name": "Car", "behaviours": [{"type": "TestProbe", "feilds": {}}]})",
                R"(Bad.json: Car: unknown key "feilds")"},
        BadFile{"partNotAnObject", R"({"name": "Car", "sprite": "car.svg"})",
                R"(Bad.json: Car: "sprite" must be an object)"},
        BadFile{"wrongKeyType", R"({"name": "Car", "active": "yes"})", R"(Bad.json: Car: "active" has the wrong type)"},
        BadFile{"wrongVector", R"({"name": "Car", "position": "left"})",
                R"(Bad.json: Car: "position" must be [x, y] or [x, y, z])"},
        BadFile{"unknownType", R"({"name": "Car", "behaviours": [{"type": "NoSuchThing"}]})",
                R"(Bad.json: Car: unknown behaviour type "NoSuchThing")"},
        BadFile{"unknownField", probeWith(R"({"Sped": 1})"), R"(Bad.json: Car: TestProbe: unknown field "Sped")"},
        BadFile{"fieldsNotAnObject", probeWith("[1]"), R"(Bad.json: Car: TestProbe: "fields" must be an object)"},
        BadFile{"floatGivenText", probeWith(R"({"Speed": "fast"})"),
                R"(Bad.json: Car: TestProbe: field "Speed" has the wrong type)"},
        BadFile{"intGivenFraction", probeWith(R"({"Count": 1.5})"),
                R"(Bad.json: Car: TestProbe: field "Count" has the wrong type)"},
        BadFile{"floatOutOfRange", probeWith(R"({"Speed": 1e39})"),
                R"(Bad.json: Car: TestProbe: field "Speed" must be from -1e+06 to 1e+06)"},
        BadFile{"intOutOfRange", probeWith(R"({"Count": 2147483648})"),
                R"(Bad.json: Car: TestProbe: field "Count" must be from -1e+06 to 1e+06)"},
        BadFile{"boolGivenText", probeWith(R"({"Flag": "yes"})"),
                R"(Bad.json: Car: TestProbe: field "Flag" has the wrong type)"},
        BadFile{"stringGivenNumber", probeWith(R"({"Label": 3})"),
                R"(Bad.json: Car: TestProbe: field "Label" has the wrong type)"},
        BadFile{"vectorGivenNumber", probeWith(R"({"Drift": 3})"),
                R"(Bad.json: Car: TestProbe: field "Drift" must be [x, y])"},
        BadFile{"vectorOfThree", probeWith(R"({"Drift": [1, 2, 3]})"),
                R"(Bad.json: Car: TestProbe: field "Drift" must be [x, y])"},
        BadFile{"vectorGivenText", probeWith(R"({"Drift": [1, "up"]})"),
                R"(Bad.json: Car: TestProbe: field "Drift": every number must be a number)"},
        BadFile{"vectorOutOfRange", probeWith(R"({"Drift": [1e39, 0]})"),
                R"(Bad.json: Car: TestProbe: field "Drift": every number must be from -1e+06 to 1e+06)"},
        BadFile{"listGivenOne", probeWith(R"({"Targets": "Car"})"),
                R"(Bad.json: Car: TestProbe: field "Targets" has the wrong type)"},
        BadFile{"refGivenNumber", probeWith(R"({"Target": 5})"),
                R"(Bad.json: Car: TestProbe.Target must be an object name or path)"},
        BadFile{"unresolvedRef", probeWith(R"({"Target": "Nowhere"})"),
                R"(Bad.json: Car: TestProbe.Target "Nowhere" is no object of this scene)"},
        BadFile{"unresolvedListRef", probeWith(R"({"Targets": ["Car", "Car/Gone"]})"),
                R"(Bad.json: Car: TestProbe.Targets "Car/Gone" is no object of this scene)"},
        BadFile{"ambiguousRef", probeWith(R"({"Target": "Wheel"})"),
                R"(Bad.json: Car: TestProbe.Target "Wheel" names more than one object; use a path)"},
        BadFile{"unresolvedButtonTarget", R"({"name": "Car", "collider": {}, "button": {"method": "Tap", "target": "Ghost"}})",
                R"(Bad.json: Car: button target "Ghost" is no object of this scene)"},
        BadFile{"piecesNotAnObject", R"({"name": "Music", "audio": {"sound": "music", "pieces": ["calm"]}})",
                R"(Bad.json: Music: "pieces" must be an object of scene names and sounds)"},
        BadFile{"pieceNotASound", R"({"name": "Music", "audio": {"sound": "music", "pieces": {"3Washing": 2}}})",
                R"(Bad.json: Music: the piece for "3Washing" must be a sound's name)"},
        BadFile{"requiredRefMissing", R"({"name": "Car", "behaviours": [{"type": "TestLinked"}]})",
                R"(Bad.json: Car: TestLinked: field "Board" is not set)"}),
    [](const auto& info) { return std::string(info.param.what); });

// The fault belongs to no object, so its text goes from the file name straight to the key, with no
// object path between.
TEST_F(SceneFileTest, UnknownTopLevelKeyIsReported) {
    eng::SceneLoadResult r = load(R"({"objects": [], "camra": {}})");
    EXPECT_EQ(r.errors, Errors{R"(Bad.json: unknown key "camra")"});
}

}  // namespace
