/*
 * Stands in for three ad networks by tracing every call and showing labelled test ads on a shared
 * SandboxAdLayer. Each public call records itself first, so the trace holds it even when no ad
 * follows. Full-screen ads go through showFullScreen, which takes their length from the settings
 * or a default. The layer is looked up or created on demand, so these classes keep no pointer to
 * it.
 */
#include "game/monetisation/sandbox_ads.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "game/monetisation/sandbox_ad_layer.h"

namespace game {
namespace {

constexpr const char* kInterstitialLabel = "Test Ad · Interstitial";
constexpr const char* kVideoLabel = "Test Ad · Video";
// Defaults in seconds, used when the adSandbox settings give no usable value.
constexpr float kInterstitialSeconds = 5;
constexpr float kVideoSeconds = 8;

}  // namespace

// Adds the prefix, so "zanty.show" is traced as "sandbox.zanty.show".
void SandboxNetwork::record(const char* call, nlohmann::json args) {
    world_.traceEvent("ad", {{"call", std::string("sandbox.") + call}, {"args", std::move(args)}});
}

// Searches by name on every call, so a layer that has gone is simply created again. All networks
// share the one found here.
SandboxAdLayer* SandboxNetwork::layer() {
    if (eng::GameObject* root = world_.tryFind(SandboxAdLayer::kObjectName))
        if (auto* l = root->get<SandboxAdLayer>()) return l;
    eng::GameObject* root = world_.createObject(SandboxAdLayer::kObjectName);
    // Keeps the layer through scene loads, so a banner that is showing is not lost with the scene.
    root->keepAcrossLoads();
    return static_cast<SandboxAdLayer*>(root->addBehaviour("SandboxAdLayer"));
}

// A setting that is missing, not a number or not positive keeps the default.
float SandboxNetwork::seconds(const char* key, float fallback) const {
    const nlohmann::json& s = world_.settings();
    // Each level is checked before it is read, since the settings may lack the section or hold
    // another type there.
    if (!s.is_object() || !s.contains("adSandbox") || !s["adSandbox"].is_object()) return fallback;
    const nlohmann::json& ads = s["adSandbox"];
    if (!ads.contains(key) || !ads[key].is_number()) return fallback;
    double v = ads[key].get<double>();
    // With a fallback of 5, a setting of 2.5 gives 2.5, while 0 or -1 gives 5.
    return std::isfinite(v) && v > 0 ? float(v) : fallback;
}

void SandboxNetwork::showFullScreen(const std::string& label, const char* secondsKey, float fallback) {
    if (SandboxAdLayer* l = layer()) l->showFullScreen(label, seconds(secondsKey, fallback));
}

void SandboxMobileAds::loadInterstitialAd(AdNetwork network, AdPlacement placement) {
    record("loadInterstitialAd", nlohmann::json::array({toString(network), toString(placement)}));
    // Loading finishes at once. There is a single flag, so a load for one network and placement
    // also serves a show for another.
    loaded_ = true;
}

void SandboxMobileAds::showInterstitialAd(AdNetwork network, AdPlacement placement) {
    record("showInterstitialAd", nlohmann::json::array({toString(network), toString(placement)}));
    // Each load pays for one show: a second show without a new load is recorded but displays
    // nothing.
    if (!loaded_) return;
    loaded_ = false;
    showFullScreen(kInterstitialLabel, "interstitialSeconds", kInterstitialSeconds);
}

void SandboxMobileAds::showBannerAd(AdNetwork network, AdPlacement placement, BannerAdPosition position,
                                    BannerAdSize size) {
    record("showBannerAd",
           nlohmann::json::array({toString(network), toString(placement), toString(position), toString(size)}));
    // Position and size are only recorded; the layer has one banner, at the top of the screen.
    if (SandboxAdLayer* l = layer()) l->showBanner(true);
}

void SandboxMobileAds::hideBannerAd(AdNetwork network, AdPlacement placement) {
    record("hideBannerAd", nlohmann::json::array({toString(network), toString(placement)}));
    if (SandboxAdLayer* l = layer()) l->showBanner(false);
}

bool SandboxZantyAds::isSupported() {
    record("zanty.isSupported", nlohmann::json::array());
    return true;
}

void SandboxZantyAds::initialize(const std::string& gameId) {
    record("zanty.initialize", nlohmann::json::array({gameId}));
    initialised_ = true;
}

bool SandboxZantyAds::isReady(const std::string& placementId) {
    record("zanty.isReady", nlohmann::json::array({placementId}));
    // The same answer for every placement: true once initialize has been called.
    return initialised_;
}

void SandboxZantyAds::show(const std::string& placementId) {
    record("zanty.show", nlohmann::json::array({placementId}));
    showFullScreen(kVideoLabel, "videoSeconds", kVideoSeconds);
}

void SandboxTarnexAds::initialize(const std::string& appId) {
    record("tarnex.initialize", nlohmann::json::array({appId}));
    initialised_ = true;
}

void SandboxTarnexAds::playAd(const std::string& placement) {
    record("tarnex.playAd", nlohmann::json::array({placement}));
    // Before initialize the call is recorded, but no ad appears.
    if (initialised_) showFullScreen(kVideoLabel, "videoSeconds", kVideoSeconds);
}

}  // namespace game
