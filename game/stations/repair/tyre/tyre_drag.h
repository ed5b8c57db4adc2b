#pragma once
#include "game/core/tool/tool_drag.h"

namespace game {

// The tyre tools. The plier "Plaier", the rubber tool "RubberTool" and "Tool1" are
// placement tools whose placeholders then wait for a tap; the heater gun "Gun" is an area
// tool that seals the puncture.
class TyreDrag : public ToolDrag {
public:
    float Aval = 0;  // heating progress of the gun

    void start() override;
    std::optional<DragGoal> dragGoal() const override;

protected:
    bool usesMovementDetector() const override { return false; }
    void pressStep() override;
    void dragStep() override;
    void releaseStep() override;
    void finishStep() override;
    void placed() override;

private:
    bool isGun() const;
    void heat();
    void hotAirOff();
};

}  // namespace game
