#pragma once
#include <vector>

#include "engine/scene/behaviour.h"

namespace game {

// The privacy panel's link to the full policy, at the address of the setting
// "privacyPolicyUrl"; a build without that setting shows no such button, and the buttons
// that share its row (`Row`) move together so that they stand centred on the panel. The
// link goes out like every other one, behind the grown-ups' check when that is on.
class PolicyLink : public eng::Behaviour {
public:
    std::vector<eng::GameObject*> Row;

    void start() override;
    void OpenFullPolicy();

private:
    std::string url() const;
    void centreRow();
};

}  // namespace game
