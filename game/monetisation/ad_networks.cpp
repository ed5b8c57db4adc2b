/*
 * Turns the ad enums into text; the first two have a single value each, so their argument is
 * ignored.
 */
#include "game/monetisation/ad_networks.h"

namespace game {

std::string_view toString(AdNetwork) { return "BannersAndInterstitials"; }
std::string_view toString(AdPlacement) { return "Default"; }
std::string_view toString(BannerAdPosition p) { return p == BannerAdPosition::Top ? "Top" : "Bottom"; }
std::string_view toString(BannerAdSize s) { return s == BannerAdSize::SmartBanner ? "SmartBanner" : "Banner"; }

}  // namespace game
