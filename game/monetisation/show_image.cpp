#include "game/monetisation/show_image.h"

#include "engine/platform/url_opener.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/world.h"
#include "game/core/state/game_manager.h"
#include "game/monetisation/analytics.h"
#include "game/monetisation/link_out.h"
#include "game/monetisation/promo_service.h"
#include "game/monetisation/store_page.h"
#include "game/monetisation/ts_ads_manager.h"

namespace game {
namespace {

constexpr eng::Vec3 kParked{-11112.95f, -1.66f, 1};

}  // namespace

void ShowImage::showimage() {
    log("inside the function");
    mygamelink = promo::ownStorePage(world());
    GameManager& gm = GameManager::Instance();
    const bool runs = gm.boolyesno == "true" && !gm.link.empty() && gm.texture && !sameStorePage(gm.link, mygamelink);
    if (!runs) {
        Analytics::LogEvent("Ad is not come", "Ad is not come", 1);
        TsAdsManager::ShowZantyAd();
        return;
    }
    eng::GameObject* image = imageToDisplay ? imageToDisplay->child(0) : nullptr;
    eng::SpriteRenderer* sprite = image ? image->get<eng::SpriteRenderer>() : nullptr;
    if (!sprite) {
        world().errorOnce(gameObject()->path() + ": ShowImage: imageToDisplay needs a child 0 with a sprite");
        return;
    }
    sprite->picture = gm.texture;
    open_ = true;
    moveTween(imageToDisplay).x(0).local().time(0.7f).delay(0.2f).ease(eng::Ease::EaseOutBack).unscaled()
        .onComplete(gameObject(), "Shown");
}

void ShowImage::Shown() {
    // Closed while it was still sliding in: play goes on.
    if (!open_) return;
    Analytics::LogEvent("The People Who see Ad", "Dialog Appearance", 1);
    world().time().timeScale = 0;
}

void ShowImage::close() {
    open_ = false;
    moveTween(imageToDisplay).to(kParked).local().time(0.7f).delay(0.2f).ease(eng::Ease::EaseOutBack).unscaled();
    world().time().timeScale = 1;
}

void ShowImage::crossbutton() {
    Analytics::LogEvent("The People Who Press Cross Button", "Cross Button Press", 1);
    close();
}

void ShowImage::addbutton() {
    // A second tap as the panel leaves, or a tap on a panel already closed by its cross,
    // opens nothing: the link leaves the game once for the one dialog shown.
    if (!open_) return;
    Analytics::LogEvent("The People Who Press Install Button", "Cross Button Press", 1);
    close();
    // Only store and web links leave the game: any other the server sent is told and
    // dropped, before a grown-up is asked to let it through.
    const std::string& link = GameManager::Instance().link;
    if (const eng::UrlVerdict verdict = eng::checkUrl(link); !verdict) {
        log("url refused (" + verdict.reason + "): " + link.substr(0, 200));
        return;
    }
    openLinkOut(world(), link);
}

}  // namespace game
