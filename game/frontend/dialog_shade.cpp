/*
 * Scales the picture's starting alpha by how near the dialog is, recomputed from that start each
 * frame so the fading never compounds.
 */
#include "game/frontend/dialog_shade.h"

#include <algorithm>
#include <cmath>

#include "engine/render/sprite_renderer.h"
#include "engine/scene/game_object.h"

namespace game {

void DialogShade::start() {
    shown_ = gameObject()->sprite().color.a;
    follow();
}

void DialogShade::stepFrame(const eng::Time&) {
    if (live() && started()) follow();
}

void DialogShade::follow() {
    float near = 0;
    // Away > 0 guards the division below; with Away 10, x = 4 gives near 0.6.
    if (Dialog && Dialog->activeInTree() && Away > 0)
        near = 1 - std::clamp(std::abs(Dialog->localPosition().x) / Away, 0.0f, 1.0f);
    gameObject()->sprite().setAlpha(shown_ * near);
}

}  // namespace game
