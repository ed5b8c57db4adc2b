// The first scene and the car selection on the real content: splash chain, menu, privacy
// panel, exit dialog, loading bar, car choice.
#include "tests/game/game_world.h"

#include "engine/audio/audio_source.h"
#include "engine/physics/box_collider.h"
#include "engine/render/sprite_animation.h"
#include "engine/render/sprite_renderer.h"
#include "game/core/state/game_manager.h"
#include "game/frontend/loading_screen.h"

namespace {

// Plays the way from the splash to the washing station through taps, Escape and simulated time.
// Each test begins with the first scene freshly loaded and the ad services installed; waitForMenu
// sits out the splash, and toSelection goes on from there through Play and the loading bar.
// Results are read from the scene, the tweens, the screen settings and the event trace, which
// keeps what was logged earlier in the test. A fatal check inside waitForMenu or toSelection ends
// just that helper, so the test itself goes on after it.
class Frontend : public ::testing::Test, public gametest::GameWorld {
protected:
    void SetUp() override {
        installMonetisation();
        ASSERT_TRUE(world->loadSceneNow("1Menu"));
    }

    std::vector<nlohmann::json> adCalls(std::string_view call) {
        std::vector<nlohmann::json> out;
        for (auto& e : traced("ad"))
            if (e["call"] == call) out.push_back(e);
        return out;
    }

    // Splash over: the menu group has slid in and the Play button has arrived.
    void waitForMenu() {
        drive->wait(4.5);
        ASSERT_NEAR(obj("MainMenu")->position().y, 0, 1e-4);
    }

    void toSelection() {
        waitForMenu();
        ASSERT_TRUE(drive->tap("Play"));
        ASSERT_TRUE(drive->waitScene("2Selection", 5));
        drive->frames(1);
    }
};

TEST_F(Frontend, SplashPopsTheWordsPlaysTheHatThenSlidesTheMenuInAndReplaysItsEntrance) {
    bool earlierCallback = false;
    // Set before the splash chain starts. The hat's animation does run later, yet this callback
    // has to stay silent through the whole chain.
    obj("HatAnim")->animation().setCompleted(
        [&](eng::SpriteAnimation&, const std::string&) { earlierCallback = true; });

    drive->wait(0.25);  // the splash content starts the chain after 0.3 s
    EXPECT_EQ(obj("Plomb")->localScale().x, 0);
    drive->wait(0.6);
    // About 0.85 s in, the first word has its full size and the second has not, so they come one
    // after the other.
    EXPECT_NEAR(obj("Plomb")->localScale().x, 1, 1e-4);
    EXPECT_LT(obj("Quendo")->localScale().x, 1);
    drive->wait(1.1);
    EXPECT_NEAR(obj("Quendo")->localScale().y, 1, 1e-4);
    EXPECT_TRUE(obj("HatAnim")->animation().playing());

    // The menu's own start ran the entrance once; it is over before the menu arrives.
    drive->wait(1.5);
    EXPECT_FALSE(world->tweens().hasTween(obj("Logo")));
    EXPECT_LT(obj("MainMenu")->position().y, 0);
    drive->wait(0.6);
    EXPECT_NEAR(obj("MainMenu")->position().y, 0, 1e-4);
    EXPECT_TRUE(world->tweens().hasTween(obj("Logo")));  // StartMenu replayed it
    EXPECT_FALSE(earlierCallback);
}

TEST_F(Frontend, MenuStartSetsTheScreenUpAndShowsTheBanner) {
    // A non-zero value, set before the menu's first frame, shows that its start does the reset.
    game::GameManager::Instance().VehicleSelect = 3;
    drive->frames(1);
    EXPECT_EQ(game::GameManager::Instance().VehicleSelect, 0);
    EXPECT_FALSE(world->screen().fullScreen);
    EXPECT_EQ(world->screen().orientation, "LandscapeLeft");
    EXPECT_TRUE(obj("BgSound")->audio().isPlaying());
    EXPECT_EQ(adCalls("showBanner").size(), 1u);
    // Changed after the menu's start: the next frame has to put the orientation back, so setting
    // it once at the start would not do.
    world->screen().orientation = "Portrait";
    drive->frames(1);
    EXPECT_EQ(world->screen().orientation, "LandscapeLeft");
}

TEST_F(Frontend, EscapeWithThePrivacyPanelOpenDoesNothingAfterOkItShowsTheDialog) {
    waitForMenu();
    ASSERT_TRUE(drive->tap("privacybtn"));
    ASSERT_NE(obj("PrivacyPanel"), nullptr);
    EXPECT_FALSE(enabled("Play"));
    EXPECT_FALSE(enabled("privacybtn"));
    drive->escape();
    drive->wait(0.5);
    EXPECT_NEAR(obj("ExitBox")->position().x, 10, 1e-4);

    ASSERT_TRUE(drive->tap("OkBtn"));
    EXPECT_EQ(obj("PrivacyPanel"), nullptr);
    EXPECT_TRUE(enabled("Play"));
    drive->escape();
    drive->wait(0.4);
    EXPECT_NEAR(obj("ExitBox")->position().x, 0, 1e-4);
    EXPECT_FALSE(enabled("Play"));
    EXPECT_FALSE(enabled("privacybtn"));
}

TEST_F(Frontend, EscapeTwiceShowsTheDialogOnceAndNoParksItAndReenablesTheMenu) {
    waitForMenu();
    auto shade = [this] { return obj("ExitShade")->get<eng::SpriteRenderer>()->color.a; };
    EXPECT_EQ(shade(), 0) << "no shade while the dialog is parked";
    drive->escape();
    drive->wait(0.2);
    // Comes 0.2 s after the first Escape; it must not send the dialog back.
    drive->escape();
    drive->wait(0.4);
    EXPECT_NEAR(obj("ExitBox")->position().x, 0, 1e-4);
    EXPECT_FALSE(enabled("Play"));
    EXPECT_NEAR(shade(), 0.55f, 1e-4) << "the menu behind is dimmed as behind the privacy panel";

    // A disabled Play is covered but does nothing.
    ASSERT_TRUE(drive->tap("Play"));
    EXPECT_EQ(obj("LoadingScreen"), nullptr);

    ASSERT_TRUE(drive->tap("No"));
    drive->wait(0.4);
    EXPECT_NEAR(obj("ExitBox")->position().x, 10, 1e-4);
    EXPECT_EQ(shade(), 0);
    EXPECT_TRUE(enabled("Play"));
    EXPECT_TRUE(enabled("privacybtn"));
    EXPECT_FALSE(world->screen().quitRequested);
}

TEST_F(Frontend, YesQuits) {
    waitForMenu();
    drive->escape();
    drive->wait(0.4);
    ASSERT_TRUE(drive->tap("Yes"));
    EXPECT_TRUE(world->screen().quitRequested);
}

TEST_F(Frontend, LoadingBarFillsInTwoAndAHalfSecondsAndLoadsTheSelectionOnce) {
    waitForMenu();
    ASSERT_TRUE(drive->tap("Play"));
    EXPECT_EQ(obj("MainMenu"), nullptr);
    EXPECT_EQ(obj("ExitBox"), nullptr);
    EXPECT_TRUE(world->tweens().hasTween(obj("LogoL")));
    drive->escape();  // the exit box is hidden: Escape no longer shows it

    drive->wait(2.4);
    EXPECT_EQ(world->sceneName(), "1Menu");
    float shown = obj("LoadingScreen/BarFill")->sprite().clip.w;
    // The bar gains 1 / 2.5 = 0.4 a second, so 2.4 s give about 0.96. The start is taken as 4.5 s
    // because that is how long the menu wait lasted.
    EXPECT_NEAR(shown, 0.4f * float(world->time().time - 4.5), 0.02f);
    EXPECT_LT(shown, 1);

    drive->wait(0.2);
    EXPECT_EQ(world->sceneName(), "2Selection");
    drive->wait(0.5);
    // Both kinds of entry carry the scene's name; the `request` key tells a request from a
    // finished load.
    int requests = 0, loads = 0;
    for (auto& e : traced("scene"))
        if (e["name"] == "2Selection") (e.contains("request") ? requests : loads) += 1;
    EXPECT_EQ(requests, 1);
    EXPECT_EQ(loads, 1);
}

TEST_F(Frontend, ThePausedClockStopsTheBar) {
    waitForMenu();
    ASSERT_TRUE(drive->tap("Play"));
    drive->wait(1);
    auto* loading = obj("LoadingScreen")->get<game::loadingSceen>();
    ASSERT_NE(loading, nullptr);
    float before = loading->f;
    world->time().timeScale = 0;
    // Twice the bar's whole 2.5 s, so a bar that ignored the clock's scale would have loaded the
    // selection.
    drive->wait(5);
    EXPECT_EQ(loading->f, before);
    EXPECT_EQ(world->sceneName(), "1Menu");
    world->time().timeScale = 1;
    // One second was used before the pause; the remaining 1.5 s fit into the limit of 2.
    EXPECT_TRUE(drive->waitScene("2Selection", 2));
}

TEST_F(Frontend, TheLastFillStepNeverClipsPastThePicture) {
    waitForMenu();
    ASSERT_TRUE(drive->tap("Play"));
    eng::SpriteRenderer& bar = obj("LoadingScreen/BarFill")->sprite();
    float widest = 0;
    // Reads the bar before moving a frame on, while its scene is still there; once the scene has
    // changed, the reference must not be used. A widest value of exactly 1 means that the last
    // step does not overshoot, and that the full bar stands for a frame before the next scene
    // replaces it.
    while (world->sceneName() == "1Menu") {
        widest = std::max(widest, bar.clip.w);
        drive->frames(1);
    }
    EXPECT_EQ(widest, 1);
}

TEST_F(Frontend, SelectionStartStoresCarZeroSetsTheAspectAndHidesTheBanner) {
    game::GameManager::Instance().carNmbr = 5;
    ASSERT_TRUE(world->loadSceneNow("2Selection"));
    // Spoilt before the first frame, as is the car number above, so the values checked below must
    // come from the selection's start.
    world->camera().aspect = 1;
    drive->frames(1);
    EXPECT_EQ(game::GameManager::Instance().carNmbr, 0);
    EXPECT_FLOAT_EQ(world->camera().aspect, 1.5f);
    EXPECT_EQ(adCalls("hideBanner").size(), 1u);
}

TEST_F(Frontend, EscapeInSelectionReturnsToTheFirstSceneWithoutAnAd) {
    toSelection();
    drive->escape();
    EXPECT_EQ(world->sceneName(), "1Menu");
    EXPECT_EQ(world->sceneIndex(), 0);
    EXPECT_TRUE(adCalls("showfb").empty());
    EXPECT_TRUE(adCalls("sandbox.showInterstitialAd").empty());
}

TEST_F(Frontend, CarClickStoresTheIndexLoadsWashingThenShowsTheInterstitial) {
    drive->frames(1);  // the manager starts the networks and loads the first interstitial
    struct Case { const char* button; int stored; };
    // Buttons count from 1 and the stored index from 0: Car4 stores 3.
    for (Case c : {Case{"Car1", 0}, Case{"Car4", 3}}) {
        SCOPED_TRACE(c.button);
        ASSERT_TRUE(world->loadSceneNow("2Selection"));
        drive->frames(1);
        ASSERT_TRUE(drive->tap(c.button));
        EXPECT_EQ(game::GameManager::Instance().carNmbr, c.stored);
        EXPECT_EQ(world->sceneName(), "3Washing");
        // In the tap's handler: the load request first, the interstitial right after it.
        std::vector<std::string> order;
        // Walks the whole trace in the order of events. It still holds the first car's entries
        // when the second is tried, so the last two are compared.
        for (auto& e : traced("")) {
            if (e["event"] == "scene" && e.contains("request"))
                order.push_back("request " + e["name"].get<std::string>());
            if (e["event"] == "ad" && e["call"] == "showfb") order.push_back("showfb");
        }
        // Stops here on a short list; `size() - 2` is unsigned and would wrap round.
        ASSERT_GE(order.size(), 2u);
        EXPECT_EQ(order[order.size() - 2], "request 3Washing");
        EXPECT_EQ(order.back(), "showfb");
        EXPECT_TRUE(obj("AdSandbox/AdFullScreen"));
        drive->frames(1);  // the overlay follows the new scene's view
        ASSERT_TRUE(drive->tap("AdSandbox/AdFullScreen/AdClose"));
        EXPECT_FALSE(obj("AdSandbox/AdFullScreen"));
    }
    // Each show asked for the next interstitial at once.
    EXPECT_EQ(adCalls("sandbox.loadInterstitialAd").size(), 3u);
}

}  // namespace
