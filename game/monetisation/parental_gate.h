#pragma once
#include <string>

#include "engine/scene/behaviour.h"

namespace game {

// The grown-ups' check in front of a link out: a panel above everything asks to hold its
// button for three seconds, which a small child rarely does and a grown-up easily can.
// Letting go early starts the count again; the close button or Back gives up the link.
// Nothing behind the panel can be tapped while it shows. Its object survives scene loads.
class ParentalGate : public eng::Behaviour {
public:
    static constexpr const char* kObjectName = "ParentalGate";
    static constexpr float kHoldSeconds = 3;

    // Shows the check for `url` (replacing a link still waiting).
    static void ask(eng::World& world, const std::string& url);

    void wake() override;
    void update() override;
    void whenDestroyed() override;

    // The close button.
    void GateClose();
    bool shown() const;
    float held() const { return held_; }

private:
    void show(const std::string& url);
    void close(const char* how);
    bool holding() const;
    void drawProgress();

    eng::GameObject* panel_ = nullptr;
    eng::GameObject* hold_ = nullptr;
    eng::GameObject* fill_ = nullptr;
    std::string url_;
    float held_ = 0;
};

}  // namespace game
