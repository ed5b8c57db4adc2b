#pragma once
#include "engine/scene/behaviour.h"

namespace game {

// The welding, on the welder: while its volume touches the seam (tagged "light") the seam
// fades out at 0.2 per second of contact, with sparks and their sound; when it is gone the
// welder is put away and the hammer button is armed.
class welderCol : public eng::Behaviour {
public:
    float val = 1;  // the seam's alpha, and the welding left in units of 5 s

    void start() override { val = 1; }
    void onTriggerStay(eng::BoxCollider& other) override;
    void onTriggerExit(eng::BoxCollider& other) override;

private:
    void sparks(bool on);
    void welded(eng::GameObject* seam);
};

}  // namespace game
