#pragma once
#include "engine/scene/behaviour.h"

namespace game {

// The rate-us dialog for grown-ups. Yes remembers the rating and opens the store's page;
// no only closes the dialog. Either way the Next button can be used afterwards.
class RateUs : public eng::Behaviour {
public:
    eng::GameObject* rateUsBox = nullptr;  // the dialog itself
    eng::GameObject* nextBtn = nullptr;    // the station's Next button

    void BtnYes();
    void BtnNo();
};

}  // namespace game
