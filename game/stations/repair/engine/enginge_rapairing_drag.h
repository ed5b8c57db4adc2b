#pragma once
#include "game/core/tool/tool_drag.h"

namespace game {

class EngineRepairObj;

// The engine station's tools, one per part. Each belongs on its placeholder ("P" + its
// name); dropped there it is put away, the placeholder shows the fitted part, and the
// tool's name decides what comes next.
class EngingeRapairingDrag : public ToolDrag {
protected:
    bool usesMovementDetector() const override { return false; }
    void finishStep() override;
    void placed() override;

private:
    EngineRepairObj* controller() const;
};

}  // namespace game
