// The ad manager over the sandbox networks, on the real first scene: one initialisation
// per process, the class-wide operations, the test-ad overlay and the rating link.
#include "tests/game/game_world.h"

#include <algorithm>

#include "engine/audio/audio_source.h"
#include "engine/input/button.h"
#include "engine/physics/box_collider.h"
#include "engine/render/sprite_renderer.h"
#include "game/core/state/game_manager.h"
#include "game/monetisation/ts_ads_manager.h"

namespace {

using game::TsAdsManager;

class Ads : public ::testing::Test, public gametest::GameWorld {
protected:
    void SetUp() override {
        installMonetisation();
        ASSERT_TRUE(world->loadSceneNow("1Menu"));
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
    eng::GameObject* fullScreenAd() { return world->tryFind("AdSandbox/AdFullScreen"); }
};

TEST_F(Ads, TheNetworksStartOncePerProcessWithTheSceneIdentifiers) {
    drive->frames(1);
    EXPECT_TRUE(TsAdsManager::FirstTimeFlag);
    EXPECT_EQ(TsAdsManager::GooglePackageLoc, "com.plombwixo.carservice");
    EXPECT_EQ(TsAdsManager::Androidtarnexplacement, "sandbox-tarnex-video");
    auto all = traced("ad");
    auto args = [&](std::string_view call) {
        for (auto& e : all)
            if (e["call"] == call) return e["args"];
        return nlohmann::json();
    };
    EXPECT_EQ(args("sandbox.zanty.initialize"), nlohmann::json::array({"sandbox-zanty-game"}));
    EXPECT_EQ(args("sandbox.tarnex.initialize"), nlohmann::json::array({"sandbox-tarnex-app"}));
    EXPECT_EQ(args("sandbox.showBannerAd"), nlohmann::json::array({"BannersAndInterstitials", "Default", "Top", "SmartBanner"}));
    bool logged = false;
    for (auto& e : traced("log")) logged |= e["text"] == "gameidfsandbox-tarnex-app";
    EXPECT_TRUE(logged);
    EXPECT_EQ(count("sandbox.loadInterstitialAd"), 1u);
    EXPECT_EQ(count("sandbox.showBannerAd"), 2u);  // the menu's and the manager's

    // Back in the menu: the manager's start does nothing more; only the menu shows the banner.
    ASSERT_TRUE(world->loadSceneNow("1Menu"));
    drive->frames(1);
    EXPECT_EQ(count("sandbox.zanty.initialize"), 1u);
    EXPECT_EQ(count("sandbox.tarnex.initialize"), 1u);
    EXPECT_EQ(count("sandbox.loadInterstitialAd"), 1u);
    EXPECT_EQ(count("sandbox.showBannerAd"), 3u);
}

TEST_F(Ads, ShowfbAlwaysAsksForTheNextInterstitial) {
    TsAdsManager::showfb();  // nothing loaded yet: nothing shown, but the next is asked for
    EXPECT_EQ(fullScreenAd(), nullptr);
    TsAdsManager::showfb();
    ASSERT_NE(fullScreenAd(), nullptr);
    EXPECT_EQ(fullScreenAd()->child(0)->text().text, "Test Ad · Interstitial");
    std::vector<std::string> expected = {"showfb", "sandbox.showInterstitialAd", "sandbox.loadInterstitialAd",
                                         "showfb", "sandbox.showInterstitialAd", "sandbox.loadInterstitialAd"};
    EXPECT_EQ(calls(), expected);
}

TEST_F(Ads, TheFirstVideoNetworkShowsOnlyWhenReady) {
    TsAdsManager::ShowZantyAd();  // not initialised: not ready
    EXPECT_EQ(fullScreenAd(), nullptr);
    EXPECT_EQ(count("sandbox.zanty.show"), 0u);
    drive->frames(1);
    TsAdsManager::ShowZantyAd();
    ASSERT_NE(fullScreenAd(), nullptr);
    EXPECT_EQ(fullScreenAd()->child(0)->text().text, "Test Ad · Video");
    EXPECT_EQ(traced("ad").back()["args"], nlohmann::json::array({"video"}));
}

TEST_F(Ads, TheSecondVideoNetworkPlaysThePlacementAndLogsIt) {
    drive->frames(1);
    TsAdsManager::showtarnexAds();
    EXPECT_EQ(traced("ad").back()["call"], "sandbox.tarnex.playAd");
    EXPECT_EQ(traced("ad").back()["args"], nlohmann::json::array({"sandbox-tarnex-video"}));
    EXPECT_EQ(traced("log").back()["text"], "gameidPsandbox-tarnex-video");
    EXPECT_NE(fullScreenAd(), nullptr);
}

TEST_F(Ads, AFullScreenAdBlocksPlayUntilItsTimeIsUpOrItIsClosed) {
    world->settings()["adSandbox"] = {{"interstitialSeconds", 1}, {"videoSeconds", "long"}};
    drive->wait(4.5);  // splash over, menu in place; the first interstitial is loaded
    TsAdsManager::showfb();
    ASSERT_TRUE(drive->tap("Play"));
    EXPECT_EQ(world->tryFind("LoadingScreen"), nullptr);
    drive->wait(0.8);
    EXPECT_NE(fullScreenAd(), nullptr);
    drive->wait(0.2);
    EXPECT_EQ(fullScreenAd(), nullptr);
    EXPECT_EQ(traced("ad").back()["args"], nlohmann::json::array({"Test Ad · Interstitial", "timeout"}));

    // A video falls back to its default 8 s when the setting is not a number; its button closes it.
    TsAdsManager::ShowZantyAd();
    drive->wait(7.9);
    ASSERT_NE(fullScreenAd(), nullptr);
    ASSERT_TRUE(drive->tap("AdSandbox/AdFullScreen/AdClose"));
    EXPECT_EQ(fullScreenAd(), nullptr);
    EXPECT_EQ(traced("ad").back()["args"], nlohmann::json::array({"Test Ad · Video", "button"}));
    ASSERT_TRUE(drive->tap("Play"));
    EXPECT_NE(world->tryFind("LoadingScreen"), nullptr);
}

TEST_F(Ads, BackClosesAShownAdAndTheMenuBehindDoesNotHearIt) {
    drive->wait(4.5);
    TsAdsManager::showfb();
    drive->wait(0.8);
    ASSERT_NE(fullScreenAd(), nullptr);
    drive->escape();
    EXPECT_EQ(fullScreenAd(), nullptr);
    EXPECT_EQ(traced("ad").back()["args"], nlohmann::json::array({"Test Ad · Interstitial", "back"}));
    drive->wait(0.5);
    EXPECT_NEAR(obj("ExitBox")->position().x, 10, 1e-3);  // the exit dialog stayed away
    drive->escape();
    drive->wait(0.5);
    EXPECT_NEAR(obj("ExitBox")->position().x, 0, 1e-3);  // with no ad up, back is the game's again
}

TEST_F(Ads, TheBannerSitsAtTheTopAboveEverythingOnOneOverlayThatSurvivesLoads) {
    drive->frames(2);
    eng::GameObject* banner = world->tryFind("AdSandbox/AdBanner");
    ASSERT_NE(banner, nullptr);
    const eng::Camera& cam = world->camera();
    EXPECT_NEAR(banner->position().y + banner->sprite().size.y / 2, cam.halfHeight, 1e-4);
    EXPECT_NEAR(banner->sprite().size.x, 2 * cam.halfHeight * cam.aspect, 1e-4);
    auto items = world->drawList().items;
    ASSERT_FALSE(items.empty());
    EXPECT_EQ(items.back().text, "Test Ad · Banner");
    EXPECT_GE(items.back().sortingOrder, 1000);
    // On a taller screen it stays at the screen's top, above the view.
    world->camera().setScreenSize(960, 720);
    drive->frames(1);
    EXPECT_NEAR(banner->position().y + banner->sprite().size.y / 2, cam.screenHalfExtents().y, 1e-4);
    EXPECT_GT(cam.screenHalfExtents().y, cam.halfHeight + 1);
    world->camera().setScreenSize(1280, 720);

    ASSERT_TRUE(world->loadSceneNow("2Selection"));
    drive->frames(1);
    int overlays = 0;
    for (eng::GameObject* r : world->roots()) overlays += !r->destroyed() && r->name() == "AdSandbox";
    EXPECT_EQ(overlays, 1);
    EXPECT_EQ(world->tryFind("AdSandbox/AdBanner"), nullptr);  // hidden by the selection
    EXPECT_EQ(count("sandbox.hideBannerAd"), 1u);
}

TEST_F(Ads, TheBannerCoversNoButtonAndNoTitleOfTheMenuOrItsDialogs) {
    // The top of the view is the banner's; every button and the title stay below it, on the
    // menu and on each of its dialogs.
    auto bannerBottom = [&] {
        eng::GameObject* banner = world->tryFind("AdSandbox/AdBanner");
        EXPECT_NE(banner, nullptr);
        return banner ? banner->position().y - banner->sprite().size.y / 2 : 0.0f;
    };
    // The highest point of what the object shows or catches taps with.
    auto top = [](eng::GameObject* o) {
        float y = o->position().y, scale = std::abs(o->worldScale().y), best = y;
        if (auto* s = o->get<eng::SpriteRenderer>()) best = std::max(best, y + s->size.y * scale / 2);
        if (auto* c = o->get<eng::BoxCollider>()) best = std::max(best, y + (c->center.y + c->size.y / 2) * scale);
        return best;
    };
    auto check = [&](const char* when) {
        SCOPED_TRACE(when);
        const float limit = bannerBottom();
        int buttons = 0;
        auto visit = [&](auto& self, eng::GameObject* o) -> void {
            if (o->destroyed() || !o->activeSelf() || o->name() == "AdSandbox") return;
            if (o->get<eng::Button>() || o->name() == "Logo") {
                ++buttons;
                EXPECT_LT(top(o), limit) << o->path() << " reaches under the banner";
            }
            for (eng::GameObject* c : o->children()) self(self, c);
        };
        for (eng::GameObject* r : world->roots()) visit(visit, r);
        EXPECT_GT(buttons, 2);
    };
    drive->wait(6.5);  // the splash is over and the menu is in
    check("the menu");
    drive->tap("privacybtn");
    drive->wait(1);
    check("the grown-ups' panel");
    drive->tap("OkBtn");
    drive->wait(0.5);
    drive->escape();
    drive->wait(1);
    check("the exit dialog");
}

TEST_F(Ads, NothingInstalledMeansTheOperationsDoNothing) {
    game::resetMonetisation();
    drive->frames(1);
    TsAdsManager::showBanner();
    TsAdsManager::hideBanner();
    TsAdsManager::showfb();
    TsAdsManager::ShowZantyAd();
    TsAdsManager::showtarnexAds();
    EXPECT_EQ(world->tryFind("AdSandbox"), nullptr);
    EXPECT_EQ(count("showfb"), 1u);
}

TEST_F(Ads, RateOpensTheStorePageOfThePackage) {
    drive->wait(4.5);
    ASSERT_TRUE(drive->tap("RateBtn"));
    EXPECT_EQ(urls(), std::vector<std::string>{"market://details?id=com.plombwixo.carservice"});
    EXPECT_TRUE(world->tryFind("Sound")->audio().isPlaying());
}

TEST_F(Ads, RateLinkEdgeCases) {
    TsAdsManager::GooglePackageLoc = "";
    TsAdsManager::RateUs();
    EXPECT_EQ(urls(), std::vector<std::string>{"market://details?id="});

    game::GameManager::Instance().b_ExitDialogEnable = true;
    TsAdsManager::RateUs();
    EXPECT_EQ(urls().size(), 1u);
    game::GameManager::Instance().b_ExitDialogEnable = false;

    // A package text the opener refuses is told in the log, not traced as opened.
    TsAdsManager::GooglePackageLoc = "com.x\nrm -rf";
    TsAdsManager::RateUs();
    EXPECT_EQ(urls().size(), 1u);
    bool told = false;
    for (auto& e : traced("log")) told = told || e["text"].get<std::string>().rfind("url refused", 0) == 0;
    EXPECT_TRUE(told);
}

}  // namespace
