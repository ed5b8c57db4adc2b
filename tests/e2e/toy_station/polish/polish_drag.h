#pragma once
#include "game/core/tool/tool_drag.h"

namespace game {

// The polisher, an area tool: held over the car it lays the wax on ("Wax" fades in); when
// the wax is full the station is done.
class PolishDrag : public ToolDrag {
public:
    float WaxVal = 0;  // how much wax is on, 0 to 1

    // No placeholder: the hint shows the drag to the car.
    std::optional<DragGoal> dragGoal() const override;

protected:
    void pressStep() override {}
    void dragStep() override;
    void releaseStep() override {}
    void finishStep() override;
};

}  // namespace game
