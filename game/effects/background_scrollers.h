#pragma once
#include "engine/core/vec.h"
#include "engine/render/material.h"
#include "engine/scene/behaviour.h"

namespace game {

// Scrolls the picture inside its sprite: the shared material's texture offset runs at
// `speed` picture widths a second, and is put back when the behaviour is disabled, since
// every sprite of that material would keep it otherwise. At start it also brings the
// scene's "collision" and "partical1" particles to the front and plays them.
class bgScrollling : public eng::Behaviour {
public:
    float speed = 0;
    eng::Vec2 savedOffset;  // the material's offset when the behaviour started

    void start() override;
    void update() override;
    void whenDisabled() override;

private:
    eng::Material* material_ = nullptr;  // the shared material, found once at start
};

// Slides the object left by up to one tile and jumps it back, so two tiles side by side
// scroll without a seam.
class Done_BGScroller : public eng::Behaviour {
public:
    float scrollSpeed = 0;  // units a second
    float tileSizeZ = 0;    // the wrap length in units
    eng::Vec3 startPosition;

    void start() override;
    void update() override;
};

// Drifts the object in its own space, never wrapping.
class ScrollScript : public eng::Behaviour {
public:
    eng::Vec2 speed{3, 0};
    eng::Vec2 direction{-1, 0};

    void update() override;
};

}  // namespace game
