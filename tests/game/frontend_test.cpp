// The first scene and the car selection on the real content: splash chain, menu, privacy
// panel, exit dialog, loading bar, car choice.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include <nlohmann/json.hpp>

#include "engine/audio/audio_source.h"
#include "engine/backend/headless/driver.h"
#include "engine/input/button.h"
#include "engine/physics/box_collider.h"
#include "engine/platform/trace.h"
#include "engine/platform/url_opener.h"
#include "engine/render/sprite_animation.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/registry.h"
#include "engine/scene/world.h"
#include "game/core/class_state.h"
#include "game/core/game_manager.h"
#include "game/frontend/loading_screen.h"
#include "game/monetisation/install.h"
#include "game/register_types.h"

namespace {

// The path is joined from two adjacent string literals, so the build must define the macro as a
// quoted string.
const std::filesystem::path kContent = CARSERVICE_SOURCE_DIR "/content";

// The file must hold a plain array of strings, in which a scene's position is its build index. If
// the file is missing or malformed, the parse throws and the test fails.
std::vector<std::string> buildOrder() {
    std::ifstream in(kContent / "scenes" / "build.json");
    return nlohmann::json::parse(in).get<std::vector<std::string>>();
}

class Frontend : public ::testing::Test {
protected:
    // GameManager and ClassState outlive a single test, so both are reset first. The trace is open
    // before the world is built on it, and the content folder, build order and types are in place
    // before the scene loads. No frame has run when this returns, so each test begins at the very
    // start of the splash.
    void SetUp() override {
        game::GameManager::resetForTests();
        game::ClassState::resetAll();
        // Each test gets a folder of its own name, emptied first, so that events left by an
        // earlier run are never counted.
        dir_ = std::filesystem::path(::testing::TempDir()) /
               ("frontend_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        ASSERT_TRUE(trace_.open(dir_ / "trace.jsonl"));
        eng::Platform p;
        p.trace = &trace_;
        p.urls = &urls_;
        p.echoLog = false;
        world_ = std::make_unique<eng::World>(p);
        world_->setContentDir(kContent);
        world_->setBuildOrder(buildOrder());
        game::registerGameTypes(eng::Registry::global());
        game::installSandboxMonetisation(*world_, dir_);
        drive_ = std::make_unique<eng::HeadlessDriver>(*world_);
        ASSERT_TRUE(world_->loadSceneNow("1Menu"));
    }

    // Monetisation was installed on the world and the driver was built on it, so both go before
    // the world does.
    void TearDown() override {
        game::resetMonetisation();
        drive_.reset();
        world_.reset();
    }

    eng::GameObject* obj(std::string_view name) { return world_->tryFind(name); }
    bool buttonEnabled(std::string_view name) { return obj(name)->button().enabled(); }

    // The trace events of one type (every event for ""), in order.
    std::vector<nlohmann::json> traced(std::string_view type) {
        // The trace is read back from its file while still open for writing, so it is flushed
        // first. The list covers the whole test so far, which makes every count taken from it
        // cumulative.
        trace_.flush();
        std::ifstream in(dir_ / "trace.jsonl");
        std::vector<nlohmann::json> out;
        for (std::string line; std::getline(in, line);) {
            auto e = nlohmann::json::parse(line);
            if (type.empty() || e["event"] == type) out.push_back(e);
        }
        return out;
    }
    std::vector<nlohmann::json> adCalls(std::string_view call) {
        std::vector<nlohmann::json> out;
        for (auto& e : traced("ad"))
            if (e["call"] == call) out.push_back(e);
        return out;
    }

    // Splash over: the menu group has slid in and the Play button has arrived.
    void waitForMenu() {
        drive_->wait(4.5);
        ASSERT_NEAR(obj("MainMenu")->position().y, 0, 1e-4);
    }

    void toSelection() {
        waitForMenu();
        ASSERT_TRUE(drive_->tap("Play"));
        ASSERT_TRUE(drive_->waitScene("2Selection", 5));
        // Gives the new scene its first frame, in which its start code runs.
        drive_->frames(1);
    }

    std::filesystem::path dir_;
    eng::Trace trace_;
    eng::UrlOpener urls_{false, {}};
    // Declared after trace_ and urls_ because the platform handed to the world holds pointers to
    // them; members are destroyed in reverse order, so both outlive the world.
    std::unique_ptr<eng::World> world_;
    std::unique_ptr<eng::HeadlessDriver> drive_;
};

TEST_F(Frontend, SplashPopsTheWordsPlaysTheHatThenSlidesTheMenuInAndReplaysItsEntrance) {
    // Set before the splash plays the hat; the last check expects that this callback is never
    // called.
    bool earlierCallback = false;
    obj("HatAnim")->animation().setCompleted(
        [&](eng::SpriteAnimation&, const std::string&) { earlierCallback = true; });

    // The waits add up, so the checks fall at about 0.25, 0.85, 1.95, 3.45 and 4.05 s. At 0.85 the
    // first word is full size while the second is still growing; at 3.45 the menu is still below
    // its place, and at 4.05 it has arrived.
    drive_->wait(0.25);  // the splash content starts the chain after 0.3 s
    EXPECT_EQ(obj("Plomb")->localScale().x, 0);
    drive_->wait(0.6);
    EXPECT_NEAR(obj("Plomb")->localScale().x, 1, 1e-4);
    EXPECT_LT(obj("Quendo")->localScale().x, 1);
    drive_->wait(1.1);
    EXPECT_NEAR(obj("Quendo")->localScale().y, 1, 1e-4);
    EXPECT_TRUE(obj("HatAnim")->animation().playing());

    // The menu's own start ran the entrance once; it is over before the menu arrives.
    drive_->wait(1.5);
    EXPECT_FALSE(world_->tweens().hasTween(obj("Logo")));
    EXPECT_LT(obj("MainMenu")->position().y, 0);
    drive_->wait(0.6);
    EXPECT_NEAR(obj("MainMenu")->position().y, 0, 1e-4);
    EXPECT_TRUE(world_->tweens().hasTween(obj("Logo")));  // StartMenu replayed it
    EXPECT_FALSE(earlierCallback);
}

TEST_F(Frontend, MenuStartSetsTheScreenUpAndShowsTheBanner) {
    // A value other than 0, set before the first frame, so that the 0 found afterwards must come
    // from the menu's start.
    game::GameManager::Instance().VehicleSelect = 3;
    drive_->frames(1);
    EXPECT_EQ(game::GameManager::Instance().VehicleSelect, 0);
    EXPECT_FALSE(world_->screen().fullScreen);
    EXPECT_EQ(world_->screen().orientation, "LandscapeLeft");
    EXPECT_TRUE(obj("BgSound")->audio().isPlaying());
    EXPECT_EQ(adCalls("showBanner").size(), 1u);
    // The orientation is upset after the start has run, so its return shows that the menu sets it
    // again on later frames.
    world_->screen().orientation = "Portrait";
    drive_->frames(1);
    EXPECT_EQ(world_->screen().orientation, "LandscapeLeft");
}

TEST_F(Frontend, EscapeWithThePrivacyPanelOpenDoesNothingAfterOkItShowsTheDialog) {
    waitForMenu();
    ASSERT_TRUE(drive_->tap("privacybtn"));
    ASSERT_NE(obj("PrivacyPanel"), nullptr);
    EXPECT_FALSE(buttonEnabled("Play"));
    EXPECT_FALSE(buttonEnabled("privacybtn"));
    drive_->escape();
    drive_->wait(0.5);
    // ExitBox waits at x = 10 and stands at 0 when shown. The 0.5 s wait is longer than the 0.4 s
    // given to the slide below, so a dialog that had opened would be seen out of its waiting
    // place.
    EXPECT_NEAR(obj("ExitBox")->position().x, 10, 1e-4);

    ASSERT_TRUE(drive_->tap("OkBtn"));
    EXPECT_EQ(obj("PrivacyPanel"), nullptr);
    EXPECT_TRUE(buttonEnabled("Play"));
    drive_->escape();
    drive_->wait(0.4);
    EXPECT_NEAR(obj("ExitBox")->position().x, 0, 1e-4);
    EXPECT_FALSE(buttonEnabled("Play"));
    EXPECT_FALSE(buttonEnabled("privacybtn"));
}

TEST_F(Frontend, EscapeTwiceShowsTheDialogOnceAndNoParksItAndReenablesTheMenu) {
    waitForMenu();
    drive_->escape();
    drive_->wait(0.2);
    // The second press comes 0.2 s after the first, while the box may still be sliding in; it must
    // neither send the box back nor keep it from reaching 0.
    drive_->escape();
    drive_->wait(0.4);
    EXPECT_NEAR(obj("ExitBox")->position().x, 0, 1e-4);
    EXPECT_FALSE(buttonEnabled("Play"));

    // A disabled Play is covered but does nothing.
    ASSERT_TRUE(drive_->tap("Play"));
    EXPECT_EQ(obj("LoadingScreen"), nullptr);

    ASSERT_TRUE(drive_->tap("No"));
    drive_->wait(0.4);
    EXPECT_NEAR(obj("ExitBox")->position().x, 10, 1e-4);
    EXPECT_TRUE(buttonEnabled("Play"));
    EXPECT_TRUE(buttonEnabled("privacybtn"));
    EXPECT_FALSE(world_->screen().quitRequested);
}

TEST_F(Frontend, YesQuits) {
    waitForMenu();
    drive_->escape();
    drive_->wait(0.4);
    ASSERT_TRUE(drive_->tap("Yes"));
    EXPECT_TRUE(world_->screen().quitRequested);
}

TEST_F(Frontend, LoadingBarFillsInTwoAndAHalfSecondsAndLoadsTheSelectionOnce) {
    waitForMenu();
    ASSERT_TRUE(drive_->tap("Play"));
    EXPECT_EQ(obj("MainMenu"), nullptr);
    EXPECT_EQ(obj("ExitBox"), nullptr);
    EXPECT_TRUE(world_->tweens().hasTween(obj("LogoL")));
    drive_->escape();  // the exit box is hidden: Escape no longer shows it

    drive_->wait(2.4);
    EXPECT_EQ(world_->sceneName(), "1Menu");
    float shown = obj("LoadingScreen/BarFill")->sprite().clip.w;
    // The bar fills 0.4 a second and is full after 2.5 s. Subtracting the 4.5 s spent in
    // waitForMenu leaves the time since Play: after 2.4 s the clip is about 0.96. The tolerance of
    // 0.02 equals 0.05 s of filling, which allows for a few frames around the tap.
    EXPECT_NEAR(shown, 0.4f * float(world_->time().time - 4.5), 0.02f);
    EXPECT_LT(shown, 1);

    drive_->wait(0.2);
    EXPECT_EQ(world_->sceneName(), "2Selection");
    drive_->wait(0.5);
    // One load leaves two kinds of event under the same name: the request, which has a "request"
    // key, and the load itself, which has none. The extra half second before counting gives a
    // repeated request time to appear.
    int requests = 0, loads = 0;
    for (auto& e : traced("scene"))
        if (e["name"] == "2Selection") (e.contains("request") ? requests : loads) += 1;
    EXPECT_EQ(requests, 1);
    EXPECT_EQ(loads, 1);
}

TEST_F(Frontend, ThePausedClockStopsTheBar) {
    waitForMenu();
    ASSERT_TRUE(drive_->tap("Play"));
    drive_->wait(1);
    auto* loading = obj("LoadingScreen")->get<game::loadingSceen>();
    ASSERT_NE(loading, nullptr);
    float before = loading->f;
    world_->time().timeScale = 0;
    // Twice the time the bar needs in all, and the fill must not change by even a rounding error.
    // About 1 s was filled before the pause, so some 1.5 s remain afterwards, within the 2 s
    // allowed at the end.
    drive_->wait(5);
    EXPECT_EQ(loading->f, before);
    EXPECT_EQ(world_->sceneName(), "1Menu");
    world_->time().timeScale = 1;
    EXPECT_TRUE(drive_->waitScene("2Selection", 2));
}

TEST_F(Frontend, TheLastFillStepNeverClipsPastThePicture) {
    waitForMenu();
    ASSERT_TRUE(drive_->tap("Play"));
    eng::SpriteRenderer& bar = obj("LoadingScreen/BarFill")->sprite();
    float widest = 0;
    // Samples the bar before each frame and stops once the scene has changed, since `bar` refers
    // to an object of the old scene. The widest value must be exactly 1: at 60 frames a second a
    // step adds about 0.0067, so a fill of 0.995 would otherwise pass 1.
    while (world_->sceneName() == "1Menu") {
        widest = std::max(widest, bar.clip.w);
        drive_->frames(1);
    }
    EXPECT_EQ(widest, 1);
}

TEST_F(Frontend, SelectionStartStoresCarZeroSetsTheAspectAndHidesTheBanner) {
    // Both the car number and the aspect are set to wrong values before the selection's first
    // frame, so the values found after it must come from its start.
    game::GameManager::Instance().carNmbr = 5;
    ASSERT_TRUE(world_->loadSceneNow("2Selection"));
    world_->camera().aspect = 1;
    drive_->frames(1);
    EXPECT_EQ(game::GameManager::Instance().carNmbr, 0);
    EXPECT_FLOAT_EQ(world_->camera().aspect, 1.5f);
    EXPECT_EQ(adCalls("hideBanner").size(), 1u);
}

TEST_F(Frontend, EscapeInSelectionReturnsToTheFirstSceneWithoutAnAd) {
    toSelection();
    drive_->escape();
    EXPECT_EQ(world_->sceneName(), "1Menu");
    EXPECT_EQ(world_->sceneIndex(), 0);
    // The trace covers the whole test, so these also show that no interstitial was shown on the
    // way from the menu to the selection.
    EXPECT_TRUE(adCalls("showfb").empty());
    EXPECT_TRUE(adCalls("sandbox.showInterstitialAd").empty());
}

TEST_F(Frontend, CarClickStoresTheIndexLoadsWashingThenShowsTheInterstitial) {
    drive_->frames(1);  // the manager starts the networks and loads the first interstitial
    struct Case { const char* button; int stored; };
    // The buttons count from 1 and the stored index from 0, so Car4 stores 3.
    for (Case c : {Case{"Car1", 0}, Case{"Car4", 3}}) {
        SCOPED_TRACE(c.button);
        // Loaded anew on each pass, because the pass before ended in 3Washing.
        ASSERT_TRUE(world_->loadSceneNow("2Selection"));
        drive_->frames(1);
        ASSERT_TRUE(drive_->tap(c.button));
        EXPECT_EQ(game::GameManager::Instance().carNmbr, c.stored);
        EXPECT_EQ(world_->sceneName(), "3Washing");
        // In the tap's handler: the load request first, the interstitial right after it.
        std::vector<std::string> order;
        for (auto& e : traced("")) {
            if (e["event"] == "scene" && e.contains("request"))
                order.push_back("request " + e["name"].get<std::string>());
            if (e["event"] == "ad" && e["call"] == "showfb") order.push_back("showfb");
        }
        // The trace still holds the pass before, so only the last two entries belong to this tap.
        // The size check must come first: with fewer than two entries the unsigned subtraction
        // below would wrap around.
        ASSERT_GE(order.size(), 2u);
        EXPECT_EQ(order[order.size() - 2], "request 3Washing");
        EXPECT_EQ(order.back(), "showfb");
        EXPECT_TRUE(obj("AdSandbox/AdFullScreen"));
        drive_->frames(1);  // the overlay follows the new scene's view
        ASSERT_TRUE(drive_->tap("AdSandbox/AdFullScreen/AdClose"));
        EXPECT_FALSE(obj("AdSandbox/AdFullScreen"));
    }
    // Each show asked for the next interstitial at once.
    EXPECT_EQ(adCalls("sandbox.loadInterstitialAd").size(), 3u);
}

}  // namespace
