#pragma once
#include <string>

#include "engine/scene/behaviour.h"

namespace game {

// The sandbox network's screen: a banner strip at the top of the view and one full-screen
// test ad at a time, drawn above the game, with a collider over the whole view so nothing
// behind a full-screen ad can be tapped. A full-screen ad closes on its close button or
// by itself when its time is up, or on the back key once its close button shows.
class SandboxAdLayer : public eng::Behaviour {
public:
    static constexpr const char* kObjectName = "AdSandbox";

    void wake() override;
    void update() override;
    void whenDestroyed() override;

    void showBanner(bool shown);
    void showFullScreen(const std::string& label, float seconds);
    // The close button.
    void CloseAd();

    bool bannerShown() const;
    bool fullScreenShown() const;

private:
    void layout();
    void close(const char* how);

    eng::GameObject* banner_ = nullptr;
    eng::GameObject* fullScreen_ = nullptr;
    eng::GameObject* label_ = nullptr;
    eng::GameObject* close_ = nullptr;
    float remaining_ = 0;
};

}  // namespace game
