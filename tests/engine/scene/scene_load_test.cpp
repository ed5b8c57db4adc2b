/*
 * Drives scene switches through the world and reads the order of events from Probe::log. The
 * fixture writes the scenes Garage and Washing and starts in Garage; tapCar presses the Car, whose
 * handler asks for the next scene, and the outcome is checked once that frame has run. The cases
 * cover hook order, what survives a switch, and a failed load that leaves Garage running. The log
 * is shared static state, so it is cleared before the stretch under test.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/engine/world_fixture.h"

namespace {

using namespace enginetest;
using Hooks = std::vector<std::string>;

// Asks for another scene from a press handler, and notes which scene it still sees after.
class SceneSwitcher : public eng::Behaviour {
public:
    std::string Next;
    // Zero or more wins over Next; -1 falls back to the name.
    int NextIndex = -1;  // by build index when set

    void onPointerDown() override {
        if (NextIndex >= 0) loadScene(NextIndex);
        else loadScene(Next);
        // Written after the request, so the scene name in the entry shows whether the load was put
        // off: "Car.switch:Garage" means the old scene is still current.
        Probe::log.push_back(gameObject()->name() + ".switch:" + world().sceneName());
    }
};

// Class-wide state a game keeps between scenes.
class SceneCounter : public eng::Behaviour {
public:
    // Static, so it outlives scenes and also earlier tests; the fixture sets it to 0 before it
    // loads Garage.
    static inline int starts = 0;
    void start() override { ++starts; }
};

// The fixture's JSON refers to these strings, not to the C++ names, so both must be changed
// together.
const bool sceneTypesRegistered = [] {
    eng::Registry::global()
        .add<SceneSwitcher>("TestSceneSwitcher")
        .field("Next", &SceneSwitcher::Next)
        .field("NextIndex", &SceneSwitcher::NextIndex);
    eng::Registry::global().add<SceneCounter>("TestSceneCounter");
    return true;
}();

// Gives the first match. An absent entry gives the log's size, past every real position, so it
// fails as the left side of EXPECT_LT.
size_t indexOf(const std::string& entry) {
    return size_t(std::find(Probe::log.begin(), Probe::log.end(), entry) - Probe::log.begin());
}

class SceneLoadTest : public WorldTest {
protected:
    SceneLoadTest() {
        // The Car lies at the origin with a 2 by 2 collider because tapCar presses at {0, 0, 0}.
        // Each scene holds one TestSceneCounter, so a load adds one start.
        traced.writeScene("Garage", R"({"objects": [
            {"name": "Controller", "behaviours": [{"type": "TestProbe"}, {"type": "TestSceneCounter"}]},
            {"name": "Car", "collider": {"size": [2, 2]},
             "behaviours": [{"type": "TestProbe"}, {"type": "TestSceneSwitcher", "fields": {"Next": "Washing"}}]},
            {"name": "Music", "position": [3, 0], "children": [{"name": "Tune", "behaviours": [{"type": "TestProbe"}]}]}
        ]})");
        traced.writeScene("Washing", R"({"objects": [
            {"name": "Sponge", "behaviours": [{"type": "TestProbe"}, {"type": "TestSceneCounter"}]}]})");
        // Makes Garage index 0 and Washing index 1, the value SceneRequest passes.
        w.setBuildOrder({"Garage", "Washing"});
        SceneCounter::starts = 0;
        EXPECT_TRUE(w.loadSceneNow("Garage")) << testing::PrintToString(traced.errors());
        // start() runs in a frame and not in the load, so this frame brings SceneCounter::starts
        // to 1 before a test body begins.
        w.frame(kFrame);
    }
    SceneSwitcher* switcher() { return w.find("Car")->get<SceneSwitcher>(); }
    // Clears the log before the press, so afterwards it holds just what the press and its one
    // frame caused, with the hooks of both scenes if the switch succeeds.
    void tapCar() {
        Probe::log.clear();
        press(w, {0, 0, 0});
        w.frame(kFrame);
    }
};

class SceneRequest : public SceneLoadTest, public testing::WithParamInterface<int> {};

TEST_P(SceneRequest, LoadAskedForInAHandlerHappensAtTheEndOfTheFrame) {
    // With -1 the handler uses Next, which the fixture's JSON set to Washing; with 1 it uses the
    // build index. Both must end the same way.
    switcher()->NextIndex = GetParam();
    tapCar();
    EXPECT_EQ(w.sceneName(), "Washing");
    EXPECT_EQ(logged("Car.switch:Garage"), 1) << "the rest of the handler ran in the old scene";
    EXPECT_LT(indexOf("Car.switch:Garage"), indexOf("Controller.update")) << "the frame went on";
    EXPECT_LT(indexOf("Controller.update"), indexOf("Controller.whenDestroyed"));
    // The old scene's objects are destroyed before the new scene's first hook runs.
    EXPECT_LT(indexOf("Car.whenDestroyed"), indexOf("Sponge.wake"));
    EXPECT_EQ(w.tryFind("Car"), nullptr);
    EXPECT_EQ(w.tryFind("Controller"), nullptr);
    EXPECT_NE(w.tryFind("Sponge"), nullptr);
    EXPECT_EQ(w.roots().size(), 1u);

    Probe::log.clear();
    w.frame(kFrame);
    // Sponge.wake came during the switch, so the next frame holds only start and update.
    EXPECT_EQ(Probe::log, (Hooks{"Sponge.start", "Sponge.update"}));
}

INSTANTIATE_TEST_SUITE_P(ByNameOrIndex, SceneRequest, testing::Values(-1, 1));

TEST_F(SceneLoadTest, ObjectKeptAcrossLoadsSurvivesWithItsTweens) {
    eng::GameObject* tune = w.find("Tune");
    // Tune is a child of Music. Keeping the child must keep its parent too, under the same path,
    // and Music's tween must run on.
    tune->keepAcrossLoads();
    eng::GameObject* music = w.find("Music");
    w.tweens().move(music).x(5).time(1);
    tapCar();
    EXPECT_EQ(w.sceneName(), "Washing");
    EXPECT_EQ(w.tryFind("Tune"), tune);
    EXPECT_EQ(w.tryFind("Music/Tune"), tune);
    EXPECT_EQ(logged("Tune.whenDestroyed") + logged("Tune.wake"), 0) << "neither destroyed nor woken again";
    seconds(w, 1);
    EXPECT_NEAR(music->position().x, 5, 1e-4);
    EXPECT_GT(logged("Tune.update"), 50);
}

TEST_F(SceneLoadTest, ClassWideStateIsKeptAcrossSceneLoads) {
    EXPECT_EQ(SceneCounter::starts, 1);
    tapCar();
    // The load comes at the end of tapCar's frame, so Sponge's start needs one more.
    w.frame(kFrame);
    EXPECT_EQ(SceneCounter::starts, 2);
    ASSERT_TRUE(w.loadSceneNow("Garage"));
    w.frame(kFrame);
    EXPECT_EQ(SceneCounter::starts, 3);
}

struct FailedLoad {
    // Serves as the file's name, the scene asked for and the test's name.
    const char* scene;
    std::optional<std::string> file;  // none: there is no such file
    std::string error;
};

class SceneLoadFailure : public SceneLoadTest, public testing::WithParamInterface<FailedLoad> {};

TEST_P(SceneLoadFailure, ReportsTheFileAndKeepsTheCurrentSceneRunning) {
    const FailedLoad& c = GetParam();
    if (c.file) traced.writeScene(c.scene, *c.file);
    switcher()->Next = c.scene;
    // Taken before the tap, so the check holds however many roots Garage has.
    const size_t roots = w.roots().size();
    tapCar();
    EXPECT_EQ(w.sceneName(), "Garage");
    EXPECT_EQ(w.roots().size(), roots) << "nothing of the failed file is left";
    EXPECT_EQ(w.tryFind("Ghost"), nullptr);
    const std::vector<std::string> errors = traced.errors();
    // Searched for, not compared as a whole list, because a failed switch gives two messages: the
    // file's fault and the one built below.
    EXPECT_NE(std::find(errors.begin(), errors.end(), c.error), errors.end()) << testing::PrintToString(errors);
    const std::string staying = "scene \"" + std::string(c.scene) + "\" could not be loaded; staying in \"Garage\"";
    EXPECT_NE(std::find(errors.begin(), errors.end(), staying), errors.end()) << testing::PrintToString(errors);

    Probe::log.clear();
    frames(w, 2);
    EXPECT_EQ(logged("Controller.update"), 2) << "the current scene runs on";
    EXPECT_EQ(logged("Car.whenDestroyed"), 0);
}

INSTANTIATE_TEST_SUITE_P(
    BadScenes, SceneLoadFailure,
    testing::Values(
        FailedLoad{"Nowhere", std::nullopt, "Nowhere.json: cannot open the scene file"},
        FailedLoad{"List", "[]", "List.json: the top level must be an object"},
        FailedLoad{"Typo", R"({"objects": [{"name": "Ghost", "behaviours": [{"type": "TestProbee"}]}]})",
                   "Typo.json: Ghost: unknown behaviour type \"TestProbee\""},
        FailedLoad{"PartNotObject", R"({"objects": [{"name": "Ghost", "collider": true}]})",
                   "PartNotObject.json: Ghost: \"collider\" must be an object"}),
    [](const auto& info) { return std::string(info.param.scene); });

TEST_F(SceneLoadTest, BrokenJsonIsReportedWithTheFileName) {
    traced.writeScene("Broken", R"({"objects": [ {"name": )");
    switcher()->Next = "Broken";
    tapCar();
    EXPECT_EQ(w.sceneName(), "Garage");
    const std::vector<std::string> errors = traced.errors();
    // Stops here if there is no error, since front() on an empty vector is undefined.
    ASSERT_FALSE(errors.empty());
    // rfind from position 0 can match only at the very start, so this tests the beginning and
    // leaves the rest of the message open.
    EXPECT_EQ(errors.front().rfind("Broken.json: not valid JSON", 0), 0u) << errors.front();
}

}  // namespace
