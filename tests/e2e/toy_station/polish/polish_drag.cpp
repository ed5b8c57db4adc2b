/*
 * Adds wax for the time the tool is over the car, shows it as the opacity of "Wax", and ends the
 * station once full.
 */
#include "polish/polish_drag.h"

#include "engine/render/sprite_renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "game/core/tool/put_away.h"

namespace game {
namespace {

constexpr WorkArea kCarArea{-3.46f, 3.31f, -3.17f, 0.88f};
constexpr eng::Vec3 kParking{3.8f, -4.42f, 0};
// Full wax in 4 s over the car.
constexpr float kWaxRate = 0.25f;

}  // namespace

WorkArea PolishDrag::workArea() const { return kCarArea; }

void PolishDrag::dragStep() {
    if (!overWorkArea()) return;
    WaxVal += kWaxRate * time().deltaTime;
    // The last step can overshoot, as 0.99 + 0.25 * 0.1 = 1.015, so alpha is capped.
    find("Wax")->sprite().setAlpha(WaxVal < 1 ? WaxVal : 1);
    if (WaxVal < 1) return;
    OnEnableFalse();
    station().finish();
}

void PolishDrag::finishStep() { putAway(gameObject(), kParking); }

}  // namespace game
