#pragma once
#include <initializer_list>
#include <string>

#include "engine/scene/behaviour.h"

namespace game {

// The one gateway to the ad networks and the store's rating page. Its object starts the
// networks once per process; the class-wide operations work in every scene after that,
// from the class-wide copies of the identifiers.
class TsAdsManager : public eng::Behaviour {
public:
    std::string PSZantyID;
    std::string PSTarnexAd;
    std::string PSPlacementID;
    std::string GooglePackage;
    std::string APZantyID;
    std::string ApTarnexAd;
    std::string ApPlacementID;
    std::string AppleUrlLoc;

    static inline std::string AndroidZantyIDLoc;
    static inline std::string IOSZantyIDLoc;
    static inline std::string AndroidtarnexIDLoc;
    static inline std::string IOStarnexIDLoc;
    static inline std::string Androidtarnexplacement;
    static inline std::string IOStarnexIDplacemnet;
    static inline std::string GooglePackageLoc;
    static inline std::string AppleUrl;
    static inline bool FirstTimeFlag = false;

    void start() override;
    void InitializeZantyAds();
    void InitializetarnexAds();

    static void showBanner();
    static void hideBanner();
    static void showfb();
    static void ShowZantyAd();
    static void showtarnexAds();
    static void RateUs();

private:
    static void trace(const char* operation, std::initializer_list<std::string> args = {});
};

}  // namespace game
