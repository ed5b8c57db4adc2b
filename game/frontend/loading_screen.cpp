#include "game/frontend/loading_screen.h"

#include <algorithm>

#include "engine/core/time.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/game_object.h"
#include "game/core/state/scene_table.h"

namespace game {

void loadingSceen::whenEnabled() {
    menObj->setActive(false);
    exitBox->setActive(false);
    rotateTween(find("LogoL")).z(-1).speed(2).ease(eng::Ease::Linear).loop(eng::LoopType::PingPong);
    f = 0;
    isOk = true;
}

void loadingSceen::update() {
    if (!isOk) return;
    if (f >= 1) {
        isOk = false;
        loadScene(scenes::Selection);
        return;
    }
    f += 0.4f * time().deltaTime;
    // The last step may overshoot 1; the clip never shows more than the whole picture.
    fill->sprite().setClipRect({0, 0, std::min(f, 1.0f), 1});
}

}  // namespace game
