#pragma once
#include "game/core/tool/area_tool.h"

namespace game {

// The washing tools. All three are area tools of one work area: the shower sprays drops
// on (and, on the second rinse, foam off), the sponge rubs (the soaping itself is done by
// `spongeDetect`), the cloth dries the drops while it is moved.
class SaloonDrag : public AreaTool {
public:
    float DropsVal = 0;
    float soapVal = 1;
    float cleanerVal = 1;
    bool soapBool = false;

    void start() override;

protected:
    WorkArea workArea() const override;
    void dragStep() override;
    void releaseStep() override;
    void finishStep() override;

private:
    void spray();
    void dry();
    void effectsOff();
};

}  // namespace game
