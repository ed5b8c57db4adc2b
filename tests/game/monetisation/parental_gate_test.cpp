// Links out of the game behind the grown-ups' check, on the real first scene: off, the rate
// button's link goes out at once; on, only a three-second hold on the check's button lets
// it out, and nothing behind the check can be tapped.
#include "tests/game/game_world.h"

#include "game/monetisation/parental_gate.h"

namespace {

const char* kRateLink = "market://details?id=com.plombwixo.carservice";

class Gate : public ::testing::Test, public gametest::GameWorld {
protected:
    void SetUp() override {
        installMonetisation();
        ASSERT_TRUE(world->loadSceneNow("1Menu"));
        drive->wait(4.5);  // the menu is in place
    }
    void gateOn() { world->settings()["parentalGate"] = true; }
    size_t links() { return traced("url").size(); }
    bool gateShown() { return obj("ParentalGate/GatePanel") != nullptr; }
    // Holds the check's button for `seconds`, then lets go.
    void hold(double seconds) {
        drive->press(eng::HeadlessDriver::centre(obj("GateHold")));
        drive->wait(seconds);
        drive->release();
    }
};

TEST_F(Gate, OffTheLinkGoesOutAtOnce) {
    ASSERT_TRUE(drive->tap("RateBtn"));
    ASSERT_EQ(links(), 1u);
    EXPECT_EQ(traced("url")[0]["url"], kRateLink);
    EXPECT_FALSE(gateShown());
}

TEST_F(Gate, OnTheLinkGoesOutOnlyAfterAFullHold) {
    gateOn();
    ASSERT_TRUE(drive->tap("RateBtn"));
    drive->wait(1);
    EXPECT_EQ(links(), 0u);
    ASSERT_TRUE(gateShown());

    hold(2.5);  // let go too early: the count starts again
    EXPECT_EQ(links(), 0u);
    ASSERT_TRUE(gateShown());
    EXPECT_EQ(obj("ParentalGate")->get<game::ParentalGate>()->held(), 0);

    world->time().timeScale = 0;  // the check runs on the device's clock
    hold(3.1);
    ASSERT_EQ(links(), 1u);
    EXPECT_EQ(traced("url")[0]["url"], kRateLink);
    EXPECT_FALSE(gateShown());
}

TEST_F(Gate, ClosedOrBackedOutNoLinkGoesAndTheMenuHearsNothing) {
    gateOn();
    for (const char* how : {"close", "back"}) {
        SCOPED_TRACE(how);
        ASSERT_TRUE(drive->tap("RateBtn"));
        ASSERT_TRUE(gateShown());
        // The shade catches taps meant for the menu behind it.
        ASSERT_TRUE(drive->tap("Play"));
        EXPECT_EQ(obj("LoadingScreen"), nullptr);
        if (std::string(how) == "close") {
            ASSERT_TRUE(drive->tap("GateClose"));
        } else {
            drive->escape();
        }
        EXPECT_FALSE(gateShown());
        drive->wait(0.5);
        EXPECT_NEAR(obj("ExitBox")->position().x, 10, 1e-3);  // the exit dialog stayed away
    }
    EXPECT_EQ(links(), 0u);
}

}  // namespace
