#pragma once
#include "game/monetisation/ad_networks.h"

namespace game {

// The ad networks the app has plugged in; each may be null (nothing installed), and then
// the calls that need it do nothing.
struct AdServices {
    static inline MobileServicesAds* mobile = nullptr;
    static inline ZantyAds* zanty = nullptr;
    static inline TarnexAds* tarnex = nullptr;
};

}  // namespace game
