#pragma once
#include <string>
#include <string_view>

namespace eng { class World; }

namespace game {

// The three answers of the cross-promotion web service, under the base address of the
// "crossPromotionBase" setting (scheme and host).
namespace promo {

inline constexpr std::string_view kStatusPath = "/zanty-ads/api/getAdStatus?id=7";
inline constexpr std::string_view kLinkPath = "/zanty-ads/api/getAdPs?id=7";
inline constexpr std::string_view kImagePath = "/zanty-ads/api/getAdImg?id=7";

// The base address followed by `path`; a trailing slash of the base is not doubled.
// Empty when no base address is set.
std::string address(eng::World& world, std::string_view path);

// This app's own page on the store's web site ("storeWebHost" setting).
std::string ownStorePage(eng::World& world);

// Whether a fetch may go out at all: a base address, a web client, and the device online.
bool canFetch(eng::World& world);

}  // namespace promo
}  // namespace game
