/*
 * Makes the monetisation behaviours known to the engine by name, with the fields and methods that
 * can be reached through those names. The strings are a contract: addBehaviour calls and button
 * methods elsewhere use the same text, so renaming a C++ member leaves its string to be kept or
 * changed on both sides.
 */
#include "game/monetisation/register.h"

#include "engine/scene/registry.h"
#include "game/core/scene_needs.h"
#include "game/core/state/class_state.h"
#include "game/monetisation/load_image.h"
#include "game/monetisation/parental_gate.h"
#include "game/monetisation/sandbox_ad_layer.h"
#include "game/monetisation/show_image.h"
#include "game/monetisation/ts_ads_manager.h"

namespace game {

void registerMonetisation(eng::Registry& r) {
    r.add<TsAdsManager>("TsAdsManager")
        .field("PSZantyID", &TsAdsManager::PSZantyID)
        .field("PSTarnexAd", &TsAdsManager::PSTarnexAd)
        .field("PSPlacementID", &TsAdsManager::PSPlacementID)
        .field("GooglePackage", &TsAdsManager::GooglePackage)
        .field("APZantyID", &TsAdsManager::APZantyID)
        .field("ApTarnexAd", &TsAdsManager::ApTarnexAd)
        .field("ApPlacementID", &TsAdsManager::ApPlacementID)
        .field("AppleUrlLoc", &TsAdsManager::AppleUrlLoc)
        .method("InitializeZantyAds", &TsAdsManager::InitializeZantyAds)
        .method("InitializetarnexAds", &TsAdsManager::InitializetarnexAds);
    // These values are registered under the class name, apart from the fields above. The ending
    // Loc does not tell the two groups apart: AppleUrlLoc is a field, while AppleUrl belongs here.
    ClassState::add("TsAdsManager.AndroidZantyIDLoc", &TsAdsManager::AndroidZantyIDLoc);
    ClassState::add("TsAdsManager.IOSZantyIDLoc", &TsAdsManager::IOSZantyIDLoc);
    ClassState::add("TsAdsManager.AndroidtarnexIDLoc", &TsAdsManager::AndroidtarnexIDLoc);
    ClassState::add("TsAdsManager.IOStarnexIDLoc", &TsAdsManager::IOStarnexIDLoc);
    ClassState::add("TsAdsManager.Androidtarnexplacement", &TsAdsManager::Androidtarnexplacement);
    // The spelling of the string follows the member's own and has to be matched exactly by whoever
    // looks it up.
    ClassState::add("TsAdsManager.IOStarnexIDplacemnet", &TsAdsManager::IOStarnexIDplacemnet);
    ClassState::add("TsAdsManager.GooglePackageLoc", &TsAdsManager::GooglePackageLoc);
    ClassState::add("TsAdsManager.AppleUrl", &TsAdsManager::AppleUrl);
    ClassState::add("TsAdsManager.FirstTimeFlag", &TsAdsManager::FirstTimeFlag);

    // The three coroutines that start launches are also reachable by name, each on its own.
    r.add<LoadImage>("LoadImage")
        .method("LoadImageInternet", &LoadImage::LoadImageInternet)
        .method("GetTextLInk", &LoadImage::GetTextLInk)
        .method("GetTextBool", &LoadImage::GetTextBool);
    r.add<ShowImage>("ShowImage")
        .field("imageToDisplay", &ShowImage::imageToDisplay)
        .needs(sceneChildren("HouseAdPanel", 1, "sprite"))
        .method("showimage", &ShowImage::showimage)
        .method("crossbutton", &ShowImage::crossbutton)
        .method("addbutton", &ShowImage::addbutton)
        .method("Shown", &ShowImage::Shown);

    // SandboxNetwork::layer creates the behaviour by this name, and the layer's close button calls
    // CloseAd by name.
    r.add<SandboxAdLayer>("SandboxAdLayer").method("CloseAd", &SandboxAdLayer::CloseAd);
    // ParentalGate::ask creates the behaviour by this name. GateKey is registered with 0 and 9,
    // the lowest and highest digit its keys pass.
    r.add<ParentalGate>("ParentalGate")
        .method("GateKey", &ParentalGate::GateKey, {0, 9})
        .method("GateClose", &ParentalGate::GateClose);
}

}  // namespace game
