#pragma once
#include "engine/scene/behaviour.h"

namespace eng {
class SpriteRenderer;
class World;
}

namespace game {

// A way home from every scene after the menu: a small button in the screen's bottom-right
// corner (its anchor keeps it clear of the edges and the safe margin on every screen shape)
// that goes home only when held: a ring fills round it over a second and then the first
// scene loads, as the showcase's own home button does. A short tap only answers with the
// press squash. The back key does the same in those scenes, unless the scene has already
// answered it with a load of its own (the selection goes home by itself).
//
// "HomeCorner", an object that survives loads, puts a fresh button ("HomeHold") in each
// scene whose build index is past the first, on that scene's first frame; the button is the
// scene's own, so it goes with it.
class HomeCorner : public eng::Behaviour {
public:
    static constexpr const char* kObjectName = "HomeCorner";
    unsigned hooks() const override { return ForgetsDestroyed; }
    void update() override;
    void forgetDestroyed() override;

private:
    eng::GameObject* button_ = nullptr;
};

class HomeHold : public eng::Behaviour {
public:
    static constexpr float kHoldSeconds = 1;
    static constexpr int kRingSteps = 12;

    // The ring's picture, which the corner hands over as it makes the button.
    eng::SpriteRenderer* ring = nullptr;

    // Where the button stands in a 16:9 view, from the view's bottom-right corner.
    static constexpr float kFromRight = 0.69f, kFromBottom = 0.66f;

    // It follows the view after the frame's tweens (the showcase's camera rolls with the car).
    unsigned hooks() const override { return Steps; }
    void stepFrame(const eng::Time& time) override;
    void onPointerDown() override;
    void onPointerUp() override;
    // Adds `hold`, how full the ring is, to the dump while the finger holds the button.
    void describe(eng::ObjectDump& d) const override;

    // Where the button stands now: the view's corner, before the anchor's shift.
    static eng::Vec3 corner(eng::World& world);

private:
    void showRing();
    void goHome();

    bool holding_ = false;
    bool going_ = false;
    float held_ = 0;
};

// Puts "HomeCorner" in the world; call once, before the first scene.
void installHomeButton(eng::World& world);

}  // namespace game
