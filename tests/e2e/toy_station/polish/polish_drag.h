#pragma once
#include "game/core/tool/area_tool.h"

namespace game {

// The polisher, an area tool: held over the car it lays the wax on ("Wax" fades in); when
// the wax is full the station is done.
class PolishDrag : public AreaTool {
public:
    float WaxVal = 0;  // how much wax is on, 0 to 1

protected:
    WorkArea workArea() const override;
    void dragStep() override;
    void finishStep() override;
};

}  // namespace game
