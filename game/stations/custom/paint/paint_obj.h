#pragma once
#include "game/core/station/station_controller.h"

namespace game {

// The paint shop. The scene opens on the colour wheel; once the colour is confirmed the
// wheel shrinks away, the colour is stored and the car comes in. The board brings the
// paint gun (`PaintDrag`), which sprays the masks off the body and then deepens the
// colour until it is full.
class PaintObj : public Station<PaintObj> {
public:
    eng::GameObject* Wheel_Scene = nullptr;  // the colour wheel group
    eng::GameObject* canvas = nullptr;       // the control layer with the touch pad
    int ColorVal = 0;                        // the colour of the segment last under the pointer

    static const StationSetup& Setup();

    eng::Task OnArrowClick();

protected:
    void sceneStart() override;

private:
    bool confirming_ = false;  // the confirm runs once, however often the arrow is tapped
};

}  // namespace game
