#pragma once
#include "game/core/tool/tool_drag.h"

namespace game {

class InteriorRepairObj;

// The interior tools. The rubbish, the screwdriver, the new transistor and the needle are
// placement tools; the soldering gun "SoldGun" is an area tool used for two passes, each
// with a fresh behaviour.
class InteriorDrag : public ToolDrag {
public:
    float SoldVal = 0;  // soldering progress of this pass

    void start() override;
    std::optional<DragGoal> dragGoal() const override;
    // The gun's finish after a pass: back home, still visible and still pickable.
    void OnEnableFalse2();

protected:
    bool usesMovementDetector() const override { return false; }
    void pressStep() override;
    void dragStep() override;
    void releaseStep() override;
    void finishStep() override;
    void placed() override;

private:
    bool isGun() const;
    void solder();
    void sparkOff();
    InteriorRepairObj* station() const;
};

}  // namespace game
