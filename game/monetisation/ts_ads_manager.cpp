/*
 * Starts the ad networks and passes on the game's requests for banners, interstitials, videos and
 * the rating page. The first start() copies the scene object's identifiers into class-wide
 * strings, which the static operations read later without needing an object. Those operations
 * first record themselves as an `ad` trace event, then call the network's service if there is one.
 * A null service makes the call do nothing.
 */
#include "game/monetisation/ts_ads_manager.h"

#include <nlohmann/json.hpp>

#include "engine/scene/world.h"
#include "game/core/state/game_manager.h"
#include "game/monetisation/ad_services.h"
#include "game/monetisation/analytics.h"
#include "game/monetisation/link_out.h"

namespace game {
namespace {

constexpr AdNetwork kNetwork = AdNetwork::BannersAndInterstitials;
constexpr AdPlacement kPlacement = AdPlacement::Default;
const std::string kZantyPlacement = "video";

void requestInterstitial() {
    if (AdServices::mobile) AdServices::mobile->loadInterstitialAd(kNetwork, kPlacement);
}

void topSmartBanner() {
    if (AdServices::mobile)
        AdServices::mobile->showBannerAd(kNetwork, kPlacement, BannerAdPosition::Top, BannerAdSize::SmartBanner);
}

}  // namespace

void TsAdsManager::trace(const char* operation, std::initializer_list<std::string> args) {
    // Made an array explicitly, so an operation without arguments is traced with an empty list
    // rather than null.
    nlohmann::json list = nlohmann::json::array();
    for (const std::string& a : args) list.push_back(a);
    eng::World::current().traceEvent("ad", {{"call", operation}, {"args", std::move(list)}});
}

void TsAdsManager::start() {
    // However often a scene with the manager loads, the networks start once per process.
    if (FirstTimeFlag) return;
    // Set before any network is called, and class-wide, so a manager in a later scene returns
    // above and its identifiers are not copied.
    FirstTimeFlag = true;
    // The copies come before the two Initialize calls, which read the class-wide strings and not
    // the object's own fields.
    AndroidZantyIDLoc = PSZantyID;
    AndroidtarnexIDLoc = PSTarnexAd;
    Androidtarnexplacement = PSPlacementID;
    GooglePackageLoc = GooglePackage;
    InitializeZantyAds();
    InitializetarnexAds();
    requestInterstitial();
    topSmartBanner();
    Analytics::init();
}

void TsAdsManager::InitializeZantyAds() {
    if (AdServices::zanty && AdServices::zanty->isSupported()) AdServices::zanty->initialize(AndroidZantyIDLoc);
}

void TsAdsManager::InitializetarnexAds() {
    log("gameidf" + AndroidtarnexIDLoc);
    if (AdServices::tarnex) AdServices::tarnex->initialize(AndroidtarnexIDLoc);
}

void TsAdsManager::showBanner() {
    trace("showBanner");
    topSmartBanner();
}

void TsAdsManager::hideBanner() {
    trace("hideBanner");
    if (AdServices::mobile) AdServices::mobile->hideBannerAd(kNetwork, kPlacement);
}

void TsAdsManager::showfb() {
    trace("showfb");
    // The loaded interstitial must be shown before the next is requested; the sandbox network, for
    // one, uses up its loaded ad on showing.
    if (AdServices::mobile) AdServices::mobile->showInterstitialAd(kNetwork, kPlacement);
    // Whether or not one was shown, the next interstitial is asked for at once.
    requestInterstitial();
}

void TsAdsManager::ShowZantyAd() {
    trace("ShowZantyAd", {kZantyPlacement});
    // The trace above is written even if no ad is ready, so the event marks a request and not a
    // view.
    if (AdServices::zanty && AdServices::zanty->isReady(kZantyPlacement)) AdServices::zanty->show(kZantyPlacement);
}

void TsAdsManager::showtarnexAds() {
    trace("showtarnexAds", {Androidtarnexplacement});
    eng::World::current().log("gameidP" + Androidtarnexplacement);
    if (AdServices::tarnex) AdServices::tarnex->playAd(Androidtarnexplacement);
}

void TsAdsManager::RateUs() {
    trace("RateUs", {GooglePackageLoc});
    // While this flag is set the tap is traced but no link is opened.
    if (GameManager::Instance().b_ExitDialogEnable) return;
    openLinkOut(eng::World::current(), "market://details?id=" + GooglePackageLoc);
}

}  // namespace game
