#pragma once
#include <string>

#include "engine/scene/behaviour.h"

namespace game {

// Calls `method` by name on `target` once, `delay` seconds of game time after it starts
// (the splash content starts its logo chain with it).
class CallAfter : public eng::Behaviour {
public:
    eng::GameObject* target = nullptr;
    std::string method;
    float delay = 0;

    void update() override;
    // The method must be on a behaviour of the target, as a button's is.
    void check(eng::CheckContext& ctx) const override;

private:
    float elapsed_ = 0;
    bool done_ = false;
};

}  // namespace game
