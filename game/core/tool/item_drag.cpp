/*
 * Matches a dragged piece to its silhouette by number. A press shows the silhouette at half alpha,
 * and each drag step compares the two positions. When they are close enough, the silhouette takes
 * the piece's place at full alpha and the piece drops out of play; otherwise the release hides the
 * silhouette again.
 */
#include "game/core/tool/item_drag.h"

#include <cmath>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/physics/box_collider.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "game/core/station/pulse.h"

namespace game {
namespace {

constexpr int kPieces = 6;
constexpr float kMatchReach = 0.3f;

}  // namespace

int Drag::number() const {
    for (int n = 1; n <= kPieces; ++n)
        if (gameObject()->name() == "Item" + std::to_string(n)) return n;
    return 0;
}

void Drag::setSilhouetteAlpha(float alpha) const {
    // A piece without a number has no silhouette to look up, so 0 skips the `find`.
    if (int n = number()) find("Pitem" + std::to_string(n))->sprite().setColor({1, 1, 1, alpha});
}

void Drag::pressStep() {
    removeEffect<ButtonEffect>(gameObject());
    gameObject()->setLocalEulerAngles({0, 0, 0});
    setSilhouetteAlpha(0.5f);
}

// The piece neither pauses its wobble (it was removed) nor plays the tools' pick-up sound.
void Drag::pickUp() { find("ClickSound")->audio().play(); }

void Drag::dragStep() {
    int n = number();
    if (!n) return;
    eng::GameObject* silhouette = find("Pitem" + std::to_string(n));
    eng::Vec3 here = gameObject()->position(), there = silhouette->position();
    // Each axis is tested alone, so the reach is a square: an offset of (0.25, 0.25) matches
    // although it is 0.35 long.
    if (std::abs(here.x - there.x) >= kMatchReach || std::abs(here.y - there.y) >= kMatchReach) return;
    find("Particles")->child(random().range(0, 3))->particles().play();
    find("ParSound")->audio().play();
    destroy();
    gameObject()->collider().destroy();
    gameObject()->sprite().setColor({0, 0, 0, 0});
    silhouette->sprite().setColor({1, 1, 1, 1});
    gameObject()->setParent(find("Done"));
}

void Drag::releaseStep() { setSilhouetteAlpha(0); }

void Drag::putDown() { gameObject()->addBehaviour("ButtonEffect"); }

}  // namespace game
