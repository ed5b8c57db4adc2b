#pragma once
#include "game/core/tool/area_tool.h"

namespace game {

// The paint gun, an area tool that works only while moving. Inside the work area it shows
// the spray (child 5) and the chosen colour's spray; once every mask is gone its strokes
// deepen the colour overlays from 0.47 to full, and then the painting is done.
class PaintDrag : public AreaTool {
public:
    float colorsVal = 0.47f;         // the alpha last given to the colour overlays
    static inline bool PaintBool = false;  // every mask is off: the colour may deepen

    void start() override;

protected:
    WorkArea workArea() const override;
    float heldZ() const override;
    void dragStep() override;
    void releaseStep() override;
    void finishStep() override;

private:
    bool isGun() const;
    int colour() const;
    void sprayOff();
};

}  // namespace game
