// The motion effects at work in the real scenes, read from the dumps of headless runs:
// wheels that roll only while the car slides, a hint hand that bobs without taking the
// tap meant for the board, a wheel a finger can turn, clouds and skies that drift.
#include <algorithm>
#include <cmath>

#include "road_fixture.h"

namespace {

using namespace road;

// One field of one object in each dump (NaN where the object is missing).
std::vector<double> series(const std::vector<json>& dumps, const std::string& path, const char* key, int index = -1) {
    std::vector<double> out;
    for (const json& d : dumps) {
        const json* o = object(d, path);
        if (!o || !o->contains(key)) out.push_back(NAN);
        else out.push_back(index < 0 ? (*o)[key].get<double>() : (*o)[key][index].get<double>());
    }
    return out;
}

std::string dumpsEvery(double seconds, int count) {
    std::string s;
    for (int i = 0; i < count; ++i) s += "wait " + std::to_string(seconds) + "\ndump\n";
    return s;
}

TEST(SceneMotion, CarWheelsRollWhileTheCarSlidesInAndTheHintHandBobsWithoutTakingTheBoardTap) {
    // A stretch plays on the state it finds: a fresh app's, so the car is the red one
    // whatever tests ran before in this program.
    game::resetGameForTests();
    // A point inside both the hint hand and the board: the hand has no collider, so the
    // press reaches the board.
    Trip t(dumpsEvery(0.25, 24) + "press 4.5 1.95\nrelease\nwait 0.1\ndump\n", "3Washing", 1.0f / 60, "motion-wash");
    ASSERT_EQ(t.code, 0);
    auto d = t.dumps("3Washing");
    ASSERT_EQ(d.size(), 25u);
    const std::string car = "Cars/CarRed", wheel = car + "/Wheels/FrontWheel";
    auto carX = series(d, car, "x"), wheelX = series(d, wheel, "x"), turn = series(d, wheel, "rotation");
    size_t arrived = 1;
    while (arrived < 24 && carX[arrived] != carX[arrived - 1]) ++arrived;
    ASSERT_GT(arrived, 2u) << "the car slides in over several dumps";
    ASSERT_LT(arrived, 20u) << "and then stands";
    for (size_t i = 1; i < 24; ++i) {
        EXPECT_NEAR(wheelX[i] - carX[i], 1.48, 1e-3) << "the wheel stays on its car, dump " << i;
        if (i < arrived - 1) {
            EXPECT_LT(turn[i], turn[i - 1]) << "rolling forwards while sliding, dump " << i;
        } else if (i >= arrived) {
            EXPECT_EQ(turn[i], turn[i - 1]) << "still once the car stands, dump " << i;
        }
    }

    std::vector<double> handY;
    for (size_t i = arrived + 1; i < 24; ++i)
        if ((*object(d[i], "Indicators/HintHand"))["active"] == true) handY.push_back((*object(d[i], "Indicators/HintHand"))["y"]);
    ASSERT_GE(handY.size(), 8u) << "the hand shows once the board is armed";
    auto [low, high] = std::minmax_element(handY.begin(), handY.end());
    EXPECT_NEAR(*high - *low, 0.1, 0.03) << "it bobs by a tenth";
    EXPECT_LE(*high, 2.42 + 1e-3);

    const json& after = d.back();
    EXPECT_EQ((*object(after, "Indicators/HintHand"))["active"], false) << "the board took the press";
    EXPECT_EQ((*object(after, "Board"))["button"]["enabled"], false);
}

TEST(SceneMotion, MenuCloudsDriftTheWheelFollowsTheFingerThePinwheelSpeedsUpAndPlayStillPlays) {
    // The front wheel of the menu car stands at (4.15, -2.174) once the menu has arrived.
    const std::string script = "wait 5.5\ndump\nwait 1\ndump\n"
                               "press 4.5 -2.174\nmove 4.15 -1.824 0.2\ndump\nrelease\n"
                               "tap Pinwheel\nwait 1\ndump\n"
                               "tap Play\nwait-scene 2Selection 10\n" +
                               dumpsEvery(0.5, 1) + dumpsEvery(3, 2);
    Trip t(script, "", 1.0f / 60, "motion-menu");
    ASSERT_EQ(t.code, 0);
    auto menu = t.dumps("1Menu");
    ASSERT_EQ(menu.size(), 4u);
    auto clouds = series(menu, "MainMenu/Clouds", "x");
    EXPECT_NEAR(clouds[1] - clouds[0], -0.12, 0.01) << "a slow drift to the left";
    auto wheel = series(menu, "MainMenu/MenuCar/FrontWheel", "rotation");
    EXPECT_NEAR(std::remainder(wheel[2] - wheel[1] - 90, 360.0), 0, 1) << "a quarter turn of the finger turns it a quarter";
    auto pinwheel = series(menu, "MainMenu/Pinwheel", "rotation");
    EXPECT_NEAR(pinwheel[1] - pinwheel[0], -72, 2) << "a steady spin of its own";
    EXPECT_NEAR(pinwheel[3] - pinwheel[2], -144, 4) << "a tap spins it twice as fast";

    auto selection = t.dumps("2Selection");
    ASSERT_EQ(selection.size(), 3u);
    auto cardWheel = series(selection, "Car1/Art/FrontWheel", "rotation");
    EXPECT_LT(cardWheel[0], -1);
    EXPECT_GT(cardWheel[0], -908) << "the card's wheels are still rolling";
    EXPECT_NEAR(cardWheel[1], -908, 1e-3) << "and stop at their target";
    EXPECT_NEAR(cardWheel[2], -908, 1e-3);
}

TEST(SceneMotion, ChoiceSkySlidesRoundItsArrowFollowsTheBarsAndTheShowcaseSkyScrollsWhileItsBrushSwings) {
    Trip sky(dumpsEvery(1, 3) + "wait 0.8\ntap Board\nwait 0.8\ndump\ntap FrontBarBtn2\nwait 0.8\ndump\n", "9FrontsLight",
             1.0f / 60, "motion-sky");
    ASSERT_EQ(sky.code, 0);
    auto d = sky.dumps("9FrontsLight");
    ASSERT_EQ(d.size(), 5u);
    auto tiles = series(d, "Sky/Sky1", "x");
    EXPECT_NEAR(tiles[1] - tiles[0], -0.2, 0.01);
    EXPECT_NEAR(tiles[2] - tiles[1], -0.2, 0.01);
    // The arrow over a bar's first choice comes and goes with its bar.
    auto front = series(d, "FrontBar/FrontBarBtn1/PickArrow", "y"), back = series(d, "BackBar/BackBarBtn1/PickArrow", "y");
    EXPECT_LT(front[0], -3.2) << "below the view until the bar comes";
    EXPECT_GT(front[3], -2.2);
    EXPECT_LT(front[4], -3.2) << "gone with the bar once a light is chosen";
    EXPECT_GT(back[4], -2.2) << "and on to the next bar";

    Trip show(dumpsEvery(0.5, 12), "14Final", 1.0f / 60, "motion-final");
    ASSERT_EQ(show.code, 0);
    std::vector<double> offsets;
    for (const json& e : show.where([](const json& e) { return e["event"] == "log"; }))
        if (e["text"].get<std::string>().rfind("X1 :", 0) == 0) offsets.push_back(std::stod(e["text"].get<std::string>().substr(4)));
    ASSERT_GT(offsets.size(), 300u) << "one line a frame";
    for (double x : offsets) EXPECT_TRUE(x >= 0 && x < 1) << x;
    EXPECT_GT(offsets.back(), offsets.front());
    d = show.dumps("14Final");
    auto swing = series(d, "BrushGantry/Brushing/BrushArm", "rotation");
    auto spin = series(d, "BrushGantry/Brushing/BrushArm/SideBrush", "rotation");
    for (size_t i = 0; i < d.size(); ++i) {
        EXPECT_TRUE(swing[i] <= 0 && swing[i] >= -140) << swing[i];
    }
    EXPECT_LT(*std::min_element(swing.begin(), swing.end()), -100) << "a wide swing";
    EXPECT_GT(spin[3], spin[0]);
}

}  // namespace
