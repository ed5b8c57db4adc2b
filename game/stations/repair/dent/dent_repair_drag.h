#pragma once
#include "game/core/tool/tool_drag.h"

namespace game {

// The dent station's tools. The hammer is a placement tool: dropped on its hint "PHammer"
// it is parked and "PHammer" becomes the hammer lying on the first dent, to be tapped.
// The welder only follows the finger; its `welderCol` does the welding.
class DentRepairDrag : public ToolDrag {
public:
    std::optional<DragGoal> dragGoal() const override;

protected:
    void pressStep() override;
    void dragStep() override;
    void releaseStep() override;
    void finishStep() override;
    void placed() override;

private:
    bool isHammer() const;
};

}  // namespace game
