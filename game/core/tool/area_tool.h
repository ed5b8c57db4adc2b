#pragma once
#include "game/core/tool/tool_drag.h"

namespace game {

// A tool that works anywhere over an area (the washing tools, the paint gun) rather than
// on a placeholder: nothing to show or hide on press and release, and the hint shows the
// drag to the area's centre. The tool names its area and does its work in `dragStep`.
class AreaTool : public ToolDrag {
public:
    std::optional<DragGoal> dragGoal() const override { return workArea().goal(); }

protected:
    virtual WorkArea workArea() const = 0;
    bool overWorkArea() const { return workArea().contains(gameObject()->position()); }

    void pressStep() override {}
    void releaseStep() override {}
};

}  // namespace game
