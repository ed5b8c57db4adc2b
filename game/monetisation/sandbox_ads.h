#pragma once
#include <string>

#include <nlohmann/json.hpp>

#include "game/monetisation/ad_networks.h"

namespace eng { class World; }

namespace game {

class SandboxAdLayer;

// The desktop stand-ins for the three ad networks: every call goes into the trace as an
// `ad` event "sandbox.<call>", and what would appear on a phone appears as a labelled
// test ad on an overlay that survives scene loads. Full-screen ads last at most
// settings "adSandbox" "interstitialSeconds" (default 5) / "videoSeconds" (default 8).
class SandboxNetwork {
public:
    explicit SandboxNetwork(eng::World& world) : world_(world) {}

protected:
    void record(const char* call, nlohmann::json args);
    void showFullScreen(const std::string& label, const char* secondsKey, float fallback);
    // The overlay, made on first use; null only if its type is not registered.
    SandboxAdLayer* layer();

private:
    float seconds(const char* key, float fallback) const;
    eng::World& world_;
};

class SandboxMobileAds final : public MobileServicesAds, SandboxNetwork {
public:
    using SandboxNetwork::SandboxNetwork;
    void loadInterstitialAd(AdNetwork network, AdPlacement placement) override;
    // Shows only a loaded interstitial, which it uses up.
    void showInterstitialAd(AdNetwork network, AdPlacement placement) override;
    void showBannerAd(AdNetwork network, AdPlacement placement, BannerAdPosition position, BannerAdSize size) override;
    void hideBannerAd(AdNetwork network, AdPlacement placement) override;

private:
    bool loaded_ = false;
};

// Supported on the desktop; every placement is ready once initialised.
class SandboxZantyAds final : public ZantyAds, SandboxNetwork {
public:
    using SandboxNetwork::SandboxNetwork;
    bool isSupported() override;
    void initialize(const std::string& gameId) override;
    bool isReady(const std::string& placementId) override;
    void show(const std::string& placementId) override;

private:
    bool initialised_ = false;
};

// Plays only once initialised.
class SandboxTarnexAds final : public TarnexAds, SandboxNetwork {
public:
    using SandboxNetwork::SandboxNetwork;
    void initialize(const std::string& appId) override;
    void playAd(const std::string& placement) override;

private:
    bool initialised_ = false;
};

}  // namespace game
