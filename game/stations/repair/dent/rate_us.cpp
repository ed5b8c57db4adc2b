/*
 * Handles the two answers of the rate-us dialog. Yes also stores "rated", which
 * DentRepairObj::afterFinish reads to skip the question at later finishes.
 */
#include "game/stations/repair/dent/rate_us.h"

#include "engine/input/button.h"
#include "engine/scene/game_object.h"
#include "game/core/state/prefs.h"
#include "game/monetisation/ts_ads_manager.h"

namespace game {

void RateUs::BtnYes() {
    Prefs::setInt(world(), "rated", 1);
    TsAdsManager::RateUs();
    nextBtn->button().setEnabled(true);
    rateUsBox->setActive(false);
}

void RateUs::BtnNo() {
    rateUsBox->setActive(false);
    nextBtn->setActive(true);
    nextBtn->button().setEnabled(true);
}

}  // namespace game
