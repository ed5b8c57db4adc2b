#pragma once
#include "game/core/station/station_controller.h"

namespace game {

// The dent repair station: the welder closes the seam, then the hammer knocks out three
// dents one after the other. When it is done, the rate-us check decides whether the
// rate-us dialog comes before the Next button can be used.
class DentRepairObj : public Station<DentRepairObj> {
public:
    eng::GameObject* rateUsBox = nullptr;   // the rate-us dialog, inactive until the check opens it
    eng::GameObject* nextButton = nullptr;  // the Next button; only the check or the dialog enables it
    int h = 0;      // the dent the dent fade works on next
    float val = 1;  // alpha of the dent being faded
    // Raised by the hammer's swing to fade dent `h`; the fade lowers it when the dent is out.
    static inline bool hammerCheck = false;

    static const StationSetup& Setup();

    // One tap on the hammer lying on a dent: it swings, the dent fades, it moves on.
    eng::Task PHammerClick();
    void showRateUs();

    void update() override;

protected:
    void sceneStart() override;
    void afterFinish() override;

private:
    void dentFade();
};

}  // namespace game
