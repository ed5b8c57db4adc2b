/*
 * Runs three independent coroutines that fetch the advert's picture, link and switch text, and
 * stores each result in the GameManager. Each one checks that fetching is possible, starts a
 * request, waits until it is done and only then reads it. They may finish in any order, so no
 * field tells whether the others have arrived.
 */
#include "game/monetisation/load_image.h"

#include "engine/platform/http.h"
#include "engine/scene/world.h"
#include "game/monetisation/analytics.h"
#include "game/monetisation/promo_service.h"

namespace game {

void LoadImage::start() {
    startSequence(LoadImageInternet());
    startSequence(GetTextLInk());
    startSequence(GetTextBool());
}

std::shared_ptr<eng::HttpRequest> LoadImage::getText(std::string_view path) {
    return world().platform().http->getText(promo::address(world(), path));
}

eng::Task LoadImage::LoadImageInternet() {
    // This must come before the request: canFetch also rules out a null http client, which the
    // lines below use unchecked.
    if (!promo::canFetch(world())) co_return;
    WebUrl = promo::address(world(), promo::kImagePath);
    Link = world().platform().http->getImage(WebUrl);
    co_await eng::until([this] { return Link->done; });
    // A failed download sets nothing: a picture loaded earlier stays, and no load is counted.
    if (!Link->ok()) {
        log("house ad picture not loaded: " + Link->error);
        co_return;
    }
    // The pixels are moved out, so Link->image must not be used afterwards; tex and the
    // GameManager share the one texture.
    tex = std::make_shared<Texture>(std::move(Link->image));
    GameManager::Instance().texture = tex;
    Analytics::LogEvent("Image is Loaded", "Image is Loaded", 1);
}

eng::Task LoadImage::GetTextLInk() {
    if (!promo::canFetch(world())) co_return;
    auto request = getText(promo::kLinkPath);
    // The captured reference stays valid while waiting, because request lives in the coroutine's
    // own frame.
    co_await eng::until([&request] { return request->done; });
    if (!request->ok()) {
        log(request->error);
        co_return;
    }
    GameManager::Instance().link = request->body;
    log(request->body);
    Analytics::LogEvent("The Game Link is ", request->body, 1);
}

eng::Task LoadImage::GetTextBool() {
    if (!promo::canFetch(world())) co_return;
    auto request = getText(promo::kStatusPath);
    co_await eng::until([&request] { return request->done; });
    if (!request->ok()) {
        log(request->error);
        co_return;
    }
    log(request->body);
    // The answer is kept as raw text, not parsed here.
    GameManager::Instance().boolyesno = request->body;
}

}  // namespace game
