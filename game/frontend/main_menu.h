#pragma once
#include <optional>

#include "engine/core/vec.h"
#include "engine/scene/behaviour.h"

namespace game {

// The menu controller on the first scene's camera object: music, the menu entrance,
// Play, rate, and the privacy panel.
class mainmenu : public eng::Behaviour {
public:
    eng::GameObject* loadingSc = nullptr;
    eng::GameObject* privacyBtnCheck = nullptr;

    void start() override;
    void update() override;

    void StartMenuObjects();
    void OnPlay();
    void OnRateUs();
    void privacyBtn();
    void okBtn();

private:
    void setPrivacyPanel(bool open);

    std::optional<eng::Vec3> playRest_;  // Play's scale in the scene, before any pulse
};

}  // namespace game
