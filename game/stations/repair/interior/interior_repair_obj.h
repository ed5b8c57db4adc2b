#pragma once
#include "game/core/station/station_controller.h"

namespace game {

// The interior repair station: the close-up `CleanSce` opens, five pieces of rubbish go
// into the basket in any order, the screwdriver opens the repair panel `TapeRepair`, the
// soldering gun takes out the burst transistor, the new one is fitted and soldered in, and
// the needle stitches the torn seat. The tools' behaviour is `InteriorDrag`.
class InteriorRepairObj : public Station<InteriorRepairObj> {
public:
    static inline bool needleCheck = false;  // the stitching is running

    eng::GameObject* CleanSce = nullptr;    // the interior close-up
    eng::GameObject* TapeRepair = nullptr;  // the repair panel behind the screwed cover
    int count = 0;                          // placeholders sent into the basket
    bool interior = true;                   // until the first soldering pass has ended
    float clipVal = 1;                      // visible width of the seat's tear

    static const StationSetup& Setup();

    void update() override;

    void BasketInn(eng::GameObject* obj);
    void OnBasketComp();
    void ScreDivComp();
    eng::Task ScreDivClick();
    void BurstTrans(eng::GameObject* obj);
    eng::Task NeedleClick();
    using StationController::handOut;

protected:
    void sceneStart() override;

private:
    void stitch();
};

}  // namespace game
