// The small effects that keep a scene alive: targets taken at start, spins that stop or
// loop, wheels that roll only while the car slides, blinks, the finger dial, scrollers.
#include "tests/game/game_world.h"

#include <algorithm>
#include <cmath>

#include "engine/render/sprite_renderer.h"
#include "game/effects/blink_effects.h"

namespace {

using gametest::kFixtures;

class Effects : public ::testing::Test, public gametest::GameWorld {
protected:
    Effects() : GameWorld(kFixtures) { EXPECT_TRUE(world->loadSceneNow("Effects")); }
    float z(std::string_view name) { return obj(name)->localEulerAngles().z; }
    eng::Vec3 at(std::string_view name) { return obj(name)->position(); }
};

TEST_F(Effects, SpinsRunAtTheirSpeedAndOnlyTheLoopsGoOnForever) {
    drive->wait(1);
    EXPECT_NEAR(z("Arm"), -60, 1.5);      // the swing, 60 degrees a second
    EXPECT_NEAR(z("Brush"), 180, 3);      // the brush's own spin
    EXPECT_NEAR(z("Front"), -450, 8);     // the wheels roll at 450 a second...
    EXPECT_NEAR(z("Spinner"), 5 - 20, 0.5);
    drive->wait(2);
    EXPECT_NEAR(z("Front"), -908, 1e-3);  // ...and stop at their target, for good
    EXPECT_NEAR(z("Back"), -908, 1e-3);
    drive->wait(24);
    EXPECT_NEAR(z("Front"), -908, 1e-3);
    // Three turns at 45 a second take 24 s; the loop then starts again from 0.
    float looper = z("Looper");
    EXPECT_LT(looper, 0);
    EXPECT_GT(looper, -1080);
    EXPECT_NEAR(looper, -45 * 3, 3);
}

TEST_F(Effects, BobbersMoveAroundWhereTheyStoodWhenTheyStarted) {
    // Moved before its first frame: the bob is about the new place.
    obj("Hand")->setLocalPosition({1, 3, 0});
    obj("Arrow")->setPosition({-2, -1, 0});
    drive->frames(1);
    double lowest = 9, highest = -9, arrowLow = 9;
    for (int i = 0; i < 120; ++i) {
        drive->frames(1);
        lowest = std::min<double>(lowest, obj("Hand")->localPosition().y);
        highest = std::max<double>(highest, obj("Hand")->localPosition().y);
        arrowLow = std::min<double>(arrowLow, at("Arrow").y);
    }
    EXPECT_NEAR(highest, 3, 0.01);
    EXPECT_NEAR(lowest, 2.9, 0.01);
    EXPECT_NEAR(arrowLow, -1.2, 0.01);
    EXPECT_NEAR(at("Arrow").x, -2, 1e-5);
}

TEST_F(Effects, CarWheelsRollOnlyWhileTheCarsSlide) {
    drive->wait(0.5);
    EXPECT_FLOAT_EQ(z("Wheel"), 0) << "nothing slides yet";
    world->tweens().move(obj("Cars")).x(2).time(1);
    drive->wait(0.5);
    float rolling = z("Wheel");
    EXPECT_NEAR(rolling, -250, 10);
    drive->wait(1);
    float stopped = z("Wheel");
    drive->wait(1);
    EXPECT_FLOAT_EQ(z("Wheel"), stopped) << "the slide is over";
    world->tweens().move(obj("Cars")).x(0).time(1);
    drive->wait(0.5);
    EXPECT_LT(z("Wheel"), stopped - 200) << "a new slide rolls them again";
}

TEST_F(Effects, ReadyMarkShowsAfterAFifthOfASecondThenBlinksEvenly) {
    auto alpha = [&] { return obj("Ready")->sprite().color.a; };
    drive->wait(0.15);
    EXPECT_EQ(alpha(), 0);
    drive->wait(0.1);
    EXPECT_EQ(alpha(), 1);
    drive->wait(0.2);
    EXPECT_EQ(alpha(), 0);
    drive->wait(0.2);
    EXPECT_EQ(alpha(), 1);
}

TEST_F(Effects, TwinkleWaitsComeFromTheSeededGenerator) {
    auto spells = [&] {
        std::vector<float> out;
        for (int i = 0; i < 300; ++i) {
            drive->frames(1);
            float t = obj("Blink")->get<game::BlinkEffect>()->time;
            if (out.empty() || out.back() != t) out.push_back(t);
        }
        return out;
    };
    world->random().seed(7);
    world->loadSceneNow("Effects");
    auto first = spells();
    world->random().seed(7);
    world->loadSceneNow("Effects");
    EXPECT_EQ(spells(), first);
    ASSERT_GE(first.size(), 3u);
    for (float t : first) EXPECT_TRUE(t >= 0 && t < 1) << t;
}

TEST_F(Effects, RepeatedRotationRunsAboutEveryFrameAndClickOnDoublesIt) {
    drive->wait(1);
    EXPECT_NEAR(z("Turner"), 60, 2) << "every 0.0167 s, not every other frame";
    world->callMethod(obj("Turner"), "clickOn");
    float before = z("Turner");
    drive->wait(0.5);
    EXPECT_NEAR(z("Turner") - before, 60, 3) << "two schedules side by side";
    world->callMethod(obj("Turner"), "clickOff");
    before = z("Turner");
    drive->wait(0.5);
    EXPECT_FLOAT_EQ(z("Turner"), before);
}

TEST_F(Effects, DialKeepsTheGrabbedAngleUnderTheFinger) {
    obj("Dial")->setRotationZ(30);
    drive->frames(1);
    // Grab to the right of the centre, then go a quarter turn round to above it.
    drive->press({2.8f, -1, 0});
    drive->move({2, -0.2f, 0}, 0.2);
    EXPECT_NEAR(obj("Dial")->rotationZ(), 120, 0.5);
    drive->move({1.2f, -1, 0}, 0.2);
    EXPECT_NEAR(std::remainder(obj("Dial")->rotationZ() - 210, 360.0f), 0, 0.5);
    drive->release();
}

TEST_F(Effects, DriftTakesItsSpeedAndDirectionFromTheScene) {
    drive->wait(2);
    EXPECT_NEAR(at("Drifter").x, 0.5 * -1 * 2, 0.02);
    EXPECT_NEAR(at("Drifter").y, -2 + 2 * 0.5 * 2, 0.02);
}

// Without "Cars", "collision", "partical1" or an arm to swing, the effects name what is
// missing once and the scene plays on: the sky still scrolls, the brush still spins.
TEST_F(Effects, MissingObjectsAreNamedOnceAndTheSceneGoesOn) {
    ASSERT_TRUE(world->loadSceneNow("EffectsAlone"));
    drive->wait(1);
    std::vector<std::string> errors;
    for (auto& e : traced("error")) errors.push_back(e["text"]);
    auto mentions = [&](const std::string& what) {
        return std::count_if(errors.begin(), errors.end(), [&](const std::string& t) { return t.find(what) != std::string::npos; });
    };
    EXPECT_EQ(mentions("\"Cars\""), 1) << ::testing::PrintToString(errors);
    EXPECT_EQ(mentions("\"collision\""), 1) << ::testing::PrintToString(errors);
    EXPECT_EQ(mentions("\"partical1\""), 1) << ::testing::PrintToString(errors);
    EXPECT_EQ(mentions("Swinger: brushMov needs a parent to swing"), 1) << ::testing::PrintToString(errors);
    EXPECT_FLOAT_EQ(z("Wheel"), 0);
    EXPECT_GT(world->material("sky").textureOffset.x, 0.4f);
    EXPECT_NEAR(z("Swinger"), 180, 3);
}

TEST_F(Effects, ScrollerWrapsAfterOneTileAndAZeroTileStaysPut) {
    drive->wait(1.5);
    EXPECT_NEAR(at("Sky").x, 0.5 - 1.5, 0.02);
    drive->wait(3);
    EXPECT_NEAR(at("Sky").x, 0.5 - 0.5, 0.02) << "4.5 s wraps to 0.5 of a 4-unit tile";
    EXPECT_FLOAT_EQ(at("StuckSky").x, 0.5f);
    EXPECT_FALSE(std::isnan(at("StuckSky").x));
}

}  // namespace
