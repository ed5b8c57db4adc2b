#pragma once
#include "engine/scene/behaviour.h"

namespace game {

// The exit confirmation on its own object: Escape brings it to the origin while the
// privacy panel is closed; No parks it out of view again, Yes quits. `Shade`, a picture of
// its own that stays put, dims the menu behind as the other dialogs do: it darkens as the
// dialog slides in and clears as it slides away. It only dims: what lies under it is
// tapped as before.
class ExitDialog : public eng::Behaviour {
public:
    // False while the privacy panel is open, so Escape leaves the dialog alone.
    static inline bool exitcheck = false;

    eng::GameObject* Shade = nullptr;

    void start() override;
    void update() override;

    void BtnYes();
    void BtnNo();

private:
    void followWithShade();
    void slideTo(eng::Vec3 worldPosition, bool menuButtonsEnabled);

    float shadeAlpha_ = 0;  // the shade's alpha in the scene: its alpha while the dialog is shown
};

}  // namespace game
