/*
 * Clears the car choice and hides the banner on entry; a tap then stores the car before asking for
 * the washing scene.
 */
#include "game/frontend/selection_obj.h"

#include "engine/scene/world.h"
#include "game/core/state/game_manager.h"
#include "game/core/state/scene_table.h"
#include "game/monetisation/ts_ads_manager.h"

namespace game {

void SelectionObj::start() {
    world().camera().aspect = 1.5f;
    GameManager::Instance().carNmbr = 0;
    TsAdsManager::hideBanner();
}

void SelectionObj::update() {
    if (world().input().escapeDown()) loadScene(scenes::FirstSceneIndex);
}

void SelectionObj::CarClick(int i) {
    // Buttons count from 1 but carNmbr from 0: i = 6 stores 5.
    GameManager::Instance().carNmbr = i - 1;
    loadScene(scenes::Washing);
    TsAdsManager::showfb();
}

}  // namespace game
