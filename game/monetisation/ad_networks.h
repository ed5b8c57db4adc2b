#pragma once
#include <string>
#include <string_view>

namespace game {

// The three ad networks as the game calls them, one interface per SDK.

// Choices the mobile-services layer takes with every banner and interstitial call.
enum class AdNetwork { BannersAndInterstitials };
enum class AdPlacement { Default };
enum class BannerAdPosition { Top, Bottom };
enum class BannerAdSize { SmartBanner, Banner };

std::string_view toString(AdNetwork n);
std::string_view toString(AdPlacement p);
std::string_view toString(BannerAdPosition p);
std::string_view toString(BannerAdSize s);

// Banners and interstitials, reached through the platform's mobile-services layer.
class MobileServicesAds {
public:
    virtual ~MobileServicesAds() = default;
    virtual void loadInterstitialAd(AdNetwork network, AdPlacement placement) = 0;
    virtual void showInterstitialAd(AdNetwork network, AdPlacement placement) = 0;
    virtual void showBannerAd(AdNetwork network, AdPlacement placement, BannerAdPosition position,
                              BannerAdSize size) = 0;
    virtual void hideBannerAd(AdNetwork network, AdPlacement placement) = 0;
};

// The first video network: initialised with a game identifier, shows ads by placement.
class ZantyAds {
public:
    virtual ~ZantyAds() = default;
    virtual bool isSupported() = 0;
    virtual void initialize(const std::string& gameId) = 0;
    virtual bool isReady(const std::string& placementId) = 0;
    virtual void show(const std::string& placementId) = 0;
};

// The second video network: initialised with an application identifier, plays ads by placement.
class TarnexAds {
public:
    virtual ~TarnexAds() = default;
    virtual void initialize(const std::string& appId) = 0;
    virtual void playAd(const std::string& placement) = 0;
};

}  // namespace game
