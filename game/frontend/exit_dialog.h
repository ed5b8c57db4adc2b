#pragma once
#include "engine/scene/behaviour.h"

namespace game {

// The exit confirmation on its own object: Escape brings it to the origin while the
// privacy panel is closed; No parks it out of view again, Yes quits.
class ExitDialog : public eng::Behaviour {
public:
    // False while the privacy panel is open, so Escape leaves the dialog alone.
    static inline bool exitcheck = false;

    void start() override;
    void update() override;

    void BtnYes();
    void BtnNo();

private:
    void slideTo(eng::Vec3 worldPosition, bool menuButtonsEnabled);
};

}  // namespace game
