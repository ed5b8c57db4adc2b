#pragma once
#include "engine/scene/behaviour.h"

namespace game {

// The shade behind a dialog that slides in: on its own picture, which stays put (and is
// drawn beyond the view, so every screen shape is dimmed), it darkens as `Dialog` nears the
// place where it is shown (its local x = 0) and clears once the dialog is `Away` or further
// from there, or is not shown at all. Its alpha in the scene is its alpha while the dialog
// is shown. It only dims: what lies under it is touched as before.
class DialogShade : public eng::Behaviour {
public:
    eng::GameObject* Dialog = nullptr;
    float Away = 10;

    void start() override;
    // After the frame's tweens, so the shade keeps pace with the slide.
    unsigned hooks() const override { return Steps; }
    void stepFrame(const eng::Time&) override;

private:
    void follow();
    float shown_ = 0;
};

}  // namespace game
