#pragma once
#include "game/core/tool/tool_drag.h"

namespace game {

// The chosen car's new mirror, placed on its place on the car. It keeps its sorting order
// while held; placed, it finishes the station.
class MirrorDrag : public ToolDrag {
protected:
    bool usesMovementDetector() const override { return false; }
    bool liftsWhileHeld() const override { return false; }
    void placed() override;
    void finishStep() override;
};

}  // namespace game
