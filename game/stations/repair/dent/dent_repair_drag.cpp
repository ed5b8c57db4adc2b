/*
 * Serves two tools with one class, told apart by object name. The hammer hands each step to
 * ToolDrag, while the welder has no goal to be dropped on and skips those steps.
 */
#include "game/stations/repair/dent/dent_repair_drag.h"

#include "engine/physics/box_collider.h"
#include "engine/scene/game_object.h"
#include "game/core/station/pulse.h"
#include "game/core/tool/put_away.h"

namespace game {
namespace {

constexpr eng::Vec3 kParking{3.80809f, -4.4181f, 0};

}  // namespace

bool DentRepairDrag::isHammer() const { return gameObject()->name() == "Hammer"; }

std::optional<ToolDrag::DragGoal> DentRepairDrag::dragGoal() const {
    if (isHammer()) return ToolDrag::dragGoal();
    return std::nullopt;  // the welder works wherever it meets the seam
}

void DentRepairDrag::pressStep() {
    if (isHammer()) ToolDrag::pressStep();
}

void DentRepairDrag::dragStep() {
    if (isHammer()) ToolDrag::dragStep();
}

void DentRepairDrag::releaseStep() {
    if (isHammer()) ToolDrag::releaseStep();
}

// The hint now stands in for the hammer, and tapping it drives the rest of the dent work.
void DentRepairDrag::placed() { armButton(placeholder()); }

void DentRepairDrag::finishStep() {
    gameObject()->collider().destroy();
    putAway(gameObject(), kParking);
}

}  // namespace game
