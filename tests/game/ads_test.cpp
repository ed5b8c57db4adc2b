// The ad manager over the sandbox networks, on the real first scene: one initialisation
// per process, the class-wide operations, the test-ad overlay and the rating link.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>

#include <nlohmann/json.hpp>

#include "engine/audio/audio_source.h"
#include "engine/backend/headless/driver.h"
#include "engine/platform/trace.h"
#include "engine/platform/url_opener.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/registry.h"
#include "engine/scene/world.h"
#include "game/core/class_state.h"
#include "game/core/game_manager.h"
#include "game/monetisation/install.h"
#include "game/monetisation/ts_ads_manager.h"
#include "game/register_types.h"

namespace {

using game::TsAdsManager;

// The macro is joined to the path by the compiler, so it has to be a string literal; the tests
// then find the content whatever directory they are run from.
const std::filesystem::path kContent = CARSERVICE_SOURCE_DIR "/content";

// Each test acts on a freshly loaded menu scene and mostly judges the result by reading the trace
// file back. Loading runs no start methods: they come with the first driven frame, so a test picks
// whether the ad manager has initialised by driving a frame or not.
class Ads : public ::testing::Test {
protected:
    void SetUp() override {
        // The manager's fields are static and GameManager is reached through one shared instance,
        // so both can carry values from one test into the next within a process. The resets come
        // before a new world is built on that state.
        game::GameManager::resetForTests();
        game::ClassState::resetAll();
        // One folder per test name keeps the traces apart. It is emptied first because the helpers
        // count events over the whole file, and leftovers of an earlier run would be counted too.
        dir_ = std::filesystem::path(::testing::TempDir()) /
               ("ads_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        ASSERT_TRUE(trace_.open(dir_ / "trace.jsonl"));
        eng::Platform p;
        // The world is given plain pointers to these members, so they have to outlive it.
        p.trace = &trace_;
        p.urls = &urls_;
        p.echoLog = false;
        world_ = std::make_unique<eng::World>(p);
        world_->setContentDir(kContent);
        std::ifstream order(kContent / "scenes" / "build.json");
        world_->setBuildOrder(nlohmann::json::parse(order).get<std::vector<std::string>>());
        // Types are registered before the load, which needs them to build the scene's behaviours.
        // This runs for every test against one global registry, so registering again must stay
        // harmless.
        game::registerGameTypes(eng::Registry::global());
        // Installed before any frame runs, so the manager's start finds the networks in place.
        game::installSandboxMonetisation(*world_, dir_);
        drive_ = std::make_unique<eng::HeadlessDriver>(*world_);
        ASSERT_TRUE(world_->loadSceneNow("1Menu"));
    }

    void TearDown() override {
        // The sandbox was installed on this world and the driver refers to it, so both are let go
        // before the world is destroyed.
        game::resetMonetisation();
        drive_.reset();
        world_.reset();
    }

    std::vector<nlohmann::json> traced(std::string_view type) {
        // The trace is still open for writing while it is read through a second stream; without
        // the flush the latest events could be missing from the file.
        trace_.flush();
        std::ifstream in(dir_ / "trace.jsonl");
        std::vector<nlohmann::json> out;
        for (std::string line; std::getline(in, line);) {
            // One JSON object per line. A broken line throws and fails the test instead of being
            // skipped.
            auto e = nlohmann::json::parse(line);
            if (e["event"] == type) out.push_back(e);
        }
        return out;
    }
    // The `ad` calls in order, by name.
    std::vector<std::string> calls() {
        std::vector<std::string> out;
        for (auto& e : traced("ad")) out.push_back(e["call"]);
        return out;
    }
    size_t count(std::string_view call) {
        auto c = calls();
        return size_t(std::count(c.begin(), c.end(), call));
    }
    std::vector<std::string> urls() {
        std::vector<std::string> out;
        for (auto& e : traced("url")) out.push_back(e["url"]);
        return out;
    }
    // Null means that no full-screen ad is up; the tests use it as their check for that.
    eng::GameObject* fullScreenAd() { return world_->tryFind("AdSandbox/AdFullScreen"); }

    std::filesystem::path dir_;
    eng::Trace trace_;
    eng::UrlOpener urls_{false, {}};
    // Declared after the trace and the opener, so even without TearDown the world would be
    // destroyed before them.
    std::unique_ptr<eng::World> world_;
    std::unique_ptr<eng::HeadlessDriver> drive_;
};

TEST_F(Ads, TheNetworksStartOncePerProcessWithTheSceneIdentifiers) {
    drive_->frames(1);
    EXPECT_TRUE(TsAdsManager::FirstTimeFlag);
    EXPECT_EQ(TsAdsManager::GooglePackageLoc, "com.plombwixo.carservice");
    EXPECT_EQ(TsAdsManager::Androidtarnexplacement, "sandbox-tarnex-video");
    auto all = traced("ad");
    // Gives the arguments of the first call with that name, which matters for the banner, shown
    // twice by now. With no such call it returns a null value, which equals none of the expected
    // arrays, so a missing call fails.
    auto args = [&](std::string_view call) {
        for (auto& e : all)
            if (e["call"] == call) return e["args"];
        return nlohmann::json();
    };
    EXPECT_EQ(args("sandbox.zanty.initialize"), nlohmann::json::array({"sandbox-zanty-game"}));
    EXPECT_EQ(args("sandbox.tarnex.initialize"), nlohmann::json::array({"sandbox-tarnex-app"}));
    EXPECT_EQ(args("sandbox.showBannerAd"), nlohmann::json::array({"Fb", "Default", "Top", "SmartBanner"}));
    bool logged = false;
    // The logged text is the prefix and the app identifier with nothing between them.
    for (auto& e : traced("log")) logged |= e["text"] == "gameidfsandbox-tarnex-app";
    EXPECT_TRUE(logged);
    EXPECT_EQ(count("sandbox.loadInterstitialAd"), 1u);
    EXPECT_EQ(count("sandbox.showBannerAd"), 2u);  // the menu's and the manager's

    // Back in the menu: the manager's start does nothing more; only the menu shows the banner.
    ASSERT_TRUE(world_->loadSceneNow("1Menu"));
    // The reloaded scene's behaviours start in this frame; without it the counts below would hold
    // trivially.
    drive_->frames(1);
    EXPECT_EQ(count("sandbox.zanty.initialize"), 1u);
    EXPECT_EQ(count("sandbox.tarnex.initialize"), 1u);
    EXPECT_EQ(count("sandbox.loadInterstitialAd"), 1u);
    // The trace is never cleared within a test, so counts add up: two from the first visit and one
    // from this one.
    EXPECT_EQ(count("sandbox.showBannerAd"), 3u);
}

TEST_F(Ads, ShowfbAlwaysAsksForTheNextInterstitial) {
    TsAdsManager::showfb();  // nothing loaded yet: nothing shown, but the next is asked for
    EXPECT_EQ(fullScreenAd(), nullptr);
    // This one shows because the first call, though it had nothing to show, asked for a load.
    TsAdsManager::showfb();
    ASSERT_NE(fullScreenAd(), nullptr);
    EXPECT_EQ(fullScreenAd()->child(0)->text().text, "Test Ad · Interstitial");
    // The whole list can be compared because no frame has run: the manager's start has added no
    // initialise, load or banner calls. Within each round the load comes after the show, so an ad
    // is used up before the next is requested.
    std::vector<std::string> expected = {"showfb", "sandbox.showInterstitialAd", "sandbox.loadInterstitialAd",
                                         "showfb", "sandbox.showInterstitialAd", "sandbox.loadInterstitialAd"};
    EXPECT_EQ(calls(), expected);
}

TEST_F(Ads, TheFirstVideoNetworkShowsOnlyWhenReady) {
    TsAdsManager::ShowZantyAd();  // not initialised: not ready
    EXPECT_EQ(fullScreenAd(), nullptr);
    // Readiness is asked before the network's show is reached, so a refused video leaves no show
    // call in the trace.
    EXPECT_EQ(count("sandbox.zanty.show"), 0u);
    drive_->frames(1);
    TsAdsManager::ShowZantyAd();
    ASSERT_NE(fullScreenAd(), nullptr);
    EXPECT_EQ(fullScreenAd()->child(0)->text().text, "Test Ad · Video");
    EXPECT_EQ(traced("ad").back()["args"], nlohmann::json::array({"video"}));
}

TEST_F(Ads, TheSecondVideoNetworkPlaysThePlacementAndLogsIt) {
    drive_->frames(1);
    TsAdsManager::showtarnexAds();
    EXPECT_EQ(traced("ad").back()["call"], "sandbox.tarnex.playAd");
    EXPECT_EQ(traced("ad").back()["args"], nlohmann::json::array({"sandbox-tarnex-video"}));
    EXPECT_EQ(traced("log").back()["text"], "gameidPsandbox-tarnex-video");
    EXPECT_NE(fullScreenAd(), nullptr);
}

TEST_F(Ads, AFullScreenAdBlocksPlayUntilItsTimeIsUpOrItIsClosed) {
    // A short interstitial keeps the test quick, and the text in place of a number exercises the
    // fallback for videos.
    world_->settings()["adSandbox"] = {{"interstitialSeconds", 1}, {"videoSeconds", "long"}};
    drive_->wait(4.5);  // splash over, menu in place; the first interstitial is loaded
    TsAdsManager::showfb();
    // The tap reports success even though the ad covers the button, so its result does not prove
    // that Play reacted; the absence of the loading screen does.
    ASSERT_TRUE(drive_->tap("Play"));
    EXPECT_EQ(world_->tryFind("LoadingScreen"), nullptr);
    drive_->wait(0.8);
    EXPECT_NE(fullScreenAd(), nullptr);
    // 0.8 and 0.2 make up the one second set above: still up before it, gone once it is reached.
    drive_->wait(0.2);
    EXPECT_EQ(fullScreenAd(), nullptr);
    // The closing event carries the ad's title and the reason, here the timer and further down the
    // button.
    EXPECT_EQ(traced("ad").back()["args"], nlohmann::json::array({"Test Ad · Interstitial", "timeout"}));

    // A video falls back to its default 8 s when the setting is not a number; its button closes it.
    TsAdsManager::ShowZantyAd();
    // Just short of 8 s. An ad still standing here shows that the bad setting was read neither as
    // zero nor as the interstitial's one second.
    drive_->wait(7.9);
    ASSERT_NE(fullScreenAd(), nullptr);
    ASSERT_TRUE(drive_->tap("AdSandbox/AdFullScreen/AdClose"));
    EXPECT_EQ(fullScreenAd(), nullptr);
    EXPECT_EQ(traced("ad").back()["args"], nlohmann::json::array({"Test Ad · Video", "button"}));
    // The same tap as before now gets through, so closing the ad also lifts the block.
    ASSERT_TRUE(drive_->tap("Play"));
    EXPECT_NE(world_->tryFind("LoadingScreen"), nullptr);
}

TEST_F(Ads, TheBannerSitsAtTheTopAboveEverythingOnOneOverlayThatSurvivesLoads) {
    drive_->frames(2);
    eng::GameObject* banner = world_->tryFind("AdSandbox/AdBanner");
    ASSERT_NE(banner, nullptr);
    const eng::Camera& cam = world_->camera();
    // The top edge is the centre plus half the height, and it has to meet the top of the view.
    // This counts on a camera centred at y 0.
    EXPECT_NEAR(banner->position().y + banner->sprite().size.y / 2, cam.halfHeight, 1e-4);
    // The full width of the view: a half height of 5 with an aspect of 1.5 would give 15.
    EXPECT_NEAR(banner->sprite().size.x, 2 * cam.halfHeight * cam.aspect, 1e-4);
    auto items = world_->drawList().items;
    ASSERT_FALSE(items.empty());
    // The last item in the draw list is drawn on top, so the banner's label has to be at its end.
    EXPECT_EQ(items.back().text, "Test Ad · Banner");
    EXPECT_GE(items.back().sortingOrder, 1000);

    ASSERT_TRUE(world_->loadSceneNow("2Selection"));
    drive_->frames(1);
    int overlays = 0;
    // A destroyed object may still be listed among the roots, so those are left out of the count.
    for (eng::GameObject* r : world_->roots()) overlays += !r->destroyed() && r->name() == "AdSandbox";
    EXPECT_EQ(overlays, 1);
    EXPECT_EQ(world_->tryFind("AdSandbox/AdBanner"), nullptr);  // hidden by the selection
    EXPECT_EQ(count("sandbox.hideBannerAd"), 1u);
}

TEST_F(Ads, NothingInstalledMeansTheOperationsDoNothing) {
    // Takes away what SetUp installed before the first frame, so the manager's own start runs
    // without networks as well. TearDown resets once more, so a second reset must do no harm.
    game::resetMonetisation();
    drive_->frames(1);
    TsAdsManager::showBanner();
    TsAdsManager::hideBanner();
    TsAdsManager::showfb();
    TsAdsManager::ShowZantyAd();
    TsAdsManager::showtarnexAds();
    EXPECT_EQ(world_->tryFind("AdSandbox"), nullptr);
    // The manager traces its own call before it looks for a network, so this entry is there even
    // with nothing installed.
    EXPECT_EQ(count("showfb"), 1u);
}

TEST_F(Ads, RateOpensTheStorePageOfThePackage) {
    drive_->wait(4.5);
    ASSERT_TRUE(drive_->tap("RateBtn"));
    EXPECT_EQ(urls(), std::vector<std::string>{"market://details?id=com.plombwixo.carservice"});
    // The tap is also expected to start the click sound, besides opening the link.
    EXPECT_TRUE(world_->tryFind("Sound")->audio().isPlaying());
}

TEST_F(Ads, RateLinkEdgeCases) {
    TsAdsManager::GooglePackageLoc = "";
    TsAdsManager::RateUs();
    // An empty package is not refused: the prefix alone is opened.
    EXPECT_EQ(urls(), std::vector<std::string>{"market://details?id="});

    game::GameManager::Instance().b_ExitDialogEnable = true;
    TsAdsManager::RateUs();
    // Still the one link from before: while the exit dialog is enabled, RateUs opens nothing.
    EXPECT_EQ(urls().size(), 1u);
    // Switched off again so that the next call can only be stopped by the opener, not by the
    // dialog.
    game::GameManager::Instance().b_ExitDialogEnable = false;

    // A package text the opener refuses is told, not traced as opened.
    TsAdsManager::GooglePackageLoc = "com.x\nrm -rf";
    TsAdsManager::RateUs();
    EXPECT_EQ(urls().size(), 1u);
    EXPECT_FALSE(traced("error").empty());
}

}  // namespace
