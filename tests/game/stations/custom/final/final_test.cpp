// The final showcase on the real content: the car rebuilt from the stored choices from
// its first frame, the fades in their places, the end panel 11 s after the fade-out,
// the camera riding with the car, and the end panel's three ways out.
#include "tests/game/game_world.h"

#include "engine/render/sprite_renderer.h"
#include "game/core/state/game_manager.h"
#include "game/stations/custom/final/final_obj.h"

namespace {

using namespace gametest;
using game::FinalObj;
using game::GameManager;

// Building the world and loading the scene are separate steps, so a test can put its choices into
// the GameManager first and have the scene start with them. carsX and shine look objects up by
// name and so need load to have run.
class Final : public GameWorld {
public:
    explicit Final(float frameTime = 1.0f / 60) : GameWorld(kContent, frameTime) {}
    void load() {
        if (!world->loadSceneNow("14Final")) ADD_FAILURE() << "14Final did not load";
    }
    float carsX() { return obj("Cars")->localPosition().x; }
    // Reads the alpha of the first grandchild of the car picked by carNmbr, so it follows
    // whichever car is stored when it is called.
    float shine() { return obj("Cars")->child(GameManager::Instance().carNmbr)->child(0)->child(0)->sprite().color.a; }
};

TEST(Final, TheCarShowsEveryChoiceFromTheFirstFrameButNotTheRim) {
    Final w;
    GameManager& gm = GameManager::Instance();
    // The choices must be stored before load, because the test allows a single frame before it
    // expects the car to show them.
    gm.carNmbr = 4, gm.BackL = 3, gm.FrontL = 1, gm.TopL = 2, gm.Sticker = 5, gm.Color = 3, gm.Bumper = 2, gm.Tyre = 1;
    w.load();
    w.drive->frames(1);
    eng::GameObject* car = w.obj("Cars")->child(4);
    EXPECT_TRUE(car->activeSelf());
    // A child sees the finished car at once, whole, before it rolls to the middle.
    const eng::Camera& view = w.world->camera();
    const float half = car->sprite().size.x / 2, x = car->position().x;
    EXPECT_GE(x - half, view.position.x - view.halfHeight * view.aspect) << "the car's back is out of view";
    EXPECT_LE(x + half, view.position.x + view.halfHeight * view.aspect) << "the car's front is out of view";
    // ASSERT_NE returns from the lambda alone, so a missing group fails by name and the groups
    // after it are still checked.
    auto only = [&](const char* group, int index) {
        eng::GameObject* g = car->findChild(group, true);
        ASSERT_NE(g, nullptr) << group;
        for (int i = 0; i < g->childCount(); ++i) EXPECT_EQ(g->child(i)->activeSelf(), i == index) << group << " " << i;
    };
    only("BackLights", 3);
    only("FrontsLight", 1);
    only("TopLights", 2);
    only("Stickers", 5);
    only("CarBodyColors", 3);
    only("Bumpers", 2);
    // No child has index -1, so every tyre child must be inactive even though Tyre is stored as 1.
    only("Tyres", -1);
    EXPECT_FLOAT_EQ(car->findChild("CarBodyColors")->child(3)->sprite().color.a, 1) << "the colour at full strength";
}

// The showcase's phases, timed from the frames at either frame rate.
class FinalTiming : public testing::TestWithParam<float> {};

TEST_P(FinalTiming, FadesWaitForTheCarAndTheEndPanelComesElevenSecondsAfterTheFadeOut) {
    Final w(GetParam());
    w.load();
    const double step = GetParam();
    const float from = w.carsX();
    double arrived = -1, fadeInStart = -1, fadeOutStart = -1, fadeOutEnd = -1, panel = -1;
    float xAtFadeOut = 0;
    int bursts = 0, cheers = 0;
    // One pass is one frame. The 40 s limit ends the loop if the panel never comes, and panel then
    // stays at -1 for the assertion below to catch.
    for (double t = 0; t < 40 && panel < 0; t += step) {
        // The flags are static and may change within the frame, so they are read before it.
        // Comparing them with their values afterwards gives the frame in which a phase began or
        // ended.
        bool fadingBefore = FinalObj::fading, fadingNotBefore = FinalObj::fadingNot;
        bool panelMoving = w.world->tweens().hasTween(w.obj("NextBtn"));
        w.drive->frames(1);
        double now = w.world->time().time;
        // The small margin accepts a position that float rounding leaves just short of the stop.
        if (arrived < 0 && w.carsX() >= -14.64f - 1e-3f) arrived = now;
        if (!fadingBefore && FinalObj::fading) fadeInStart = now;
        if (!fadingNotBefore && FinalObj::fadingNot) fadeOutStart = now, xAtFadeOut = w.carsX();
        if (fadingNotBefore && !FinalObj::fadingNot) fadeOutEnd = now;
        // The panel counts as coming when a tween first appears on NextBtn, not when it reaches
        // its place. The sounds are counted at that same frame.
        if (!panelMoving && w.world->tweens().hasTween(w.obj("NextBtn"))) {
            panel = now;
            bursts = w.plays("ParSound");
            cheers = w.plays("TaskSounds");
        }
    }
    ASSERT_GT(panel, 0) << "the end panel never came";
    // The car waits 0.4 s and then covers the distance at 6 units a second: a start 12 units away
    // would give 0.4 + 2 = 2.4 s.
    EXPECT_NEAR(arrived, 0.4 + (-14.64 - from) / 6, 2 * step);
    EXPECT_NEAR(fadeInStart, arrived, 1.5 * step) << "the fade-in waits for the car's first move";
    EXPECT_NEAR(xAtFadeOut, -0.03f, 1e-3) << "the fade-out starts where the car stops in the middle";
    EXPECT_NEAR(fadeOutEnd - fadeOutStart, 5, 3 * step);
    // The 11 s run from the end of the fade-out. As the fade itself takes 5 s, the panel comes
    // about 16 s after the fade-out began.
    EXPECT_NEAR(panel - fadeOutEnd, 11, 2 * step);
    EXPECT_EQ(bursts, 1);
    EXPECT_EQ(cheers, 1);
    EXPECT_FALSE(FinalObj::fading || FinalObj::fadingNot) << "every phase cleared its flag";
    EXPECT_EQ(w.obj("Brushing"), nullptr) << "brushes switched off";
    EXPECT_EQ(w.obj("sounds"), nullptr);
    auto ads = w.traced("ad");
    // back() on an empty list is undefined, so the test has to stop here if no ad call was traced.
    ASSERT_FALSE(ads.empty());
    EXPECT_EQ(ads.back()["call"], "showtarnexAds");
}

INSTANTIATE_TEST_SUITE_P(FrameTimes, FinalTiming, testing::Values(1.0f / 60, 1.0f / 30));

TEST(Final, TheShineFadesInAndOutAndTheCameraRidesWithTheCarFromItsArrival) {
    Final w;
    w.load();
    // At 6 units a second, 0.1 s early leaves the car about 0.6 units short of its stop, before
    // the fade-in can begin.
    w.drive->wait(0.4 + (-14.64 - w.carsX()) / 6 - 0.1);  // just before the car arrives
    EXPECT_FLOAT_EQ(w.shine(), 0);
    float viewBefore = w.world->camera().position.x;
    EXPECT_NEAR(viewBefore, -14.6, 1e-3) << "the view waits where the car will stop";
    w.drive->wait(3);
    EXPECT_GT(w.shine(), 0.3);
    w.drive->wait(8);
    // By now about 10.9 s have passed since the arrival: 3 + 8 less the 0.1 s the first wait fell
    // short.
    EXPECT_GE(w.shine(), 1);
    // The car rolls to the middle and the view with it.
    EXPECT_NEAR(w.world->camera().position.x - w.carsX(), -14.6 + 14.64, 1e-3);  // in step, not a frame behind
    // The offset alone would also match if car and view had both stayed at the first stop, so this
    // shows that the view really moved.
    EXPECT_GT(w.world->camera().position.x, viewBefore + 5);
}

TEST(Final, TheEndPanelGoesHomeReplaysOrRates) {
    struct Way { const char* method; std::function<bool(const nlohmann::json&)> happened; };
    const Way ways[] = {
        {"OnHomeBtn", [](auto& e) { return e["event"] == "scene" && e.contains("request") && e["index"] == 0; }},
        {"OnReplay", [](auto& e) { return e["event"] == "scene" && e.contains("request") && e["name"] == "2Selection"; }},
        {"OnRateUs", [](auto& e) { return e["event"] == "ad" && e["call"] == "RateUs"; }},
    };
    // Each way gets a new world, so none starts from the state the one before it left behind.
    for (const Way& way : ways) {
        Final w;
        w.installMonetisation();
        w.load();
        // The method is called by name on the controller, so the test need not wait for the end
        // panel to arrive.
        w.world->callMethod(w.obj("Controller"), way.method);
        w.drive->frames(1);
        auto events = w.traced("");
        EXPECT_TRUE(std::any_of(events.begin(), events.end(), way.happened)) << way.method;
    }
}

}  // namespace
