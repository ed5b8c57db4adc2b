#pragma once
#include <string>
#include <vector>

#include "game/core/station/station_controller.h"
#include "game/core/state/game_manager.h"
#include "game/stations/custom/stored_choices.h"

namespace game {

// One choice of a choice station: the k-th button of `bar` calls `handler` with k, which
// shows child k-1 of the variant `group` on the car and stores k-1 in `field`.
struct Choice {
    std::string handler;  // the method the bar's buttons are bound to
    std::string reset;    // the method that hides every variant of the group
    std::string group;
    std::string bar;
    int GameManager::*field = nullptr;
    float barOutSpeed = 8;              // the bar leaves to local y -4.43 at this speed
    std::vector<std::string> hide;      // objects hidden before the reset (the car's own wheels)
    std::string then;                   // the next choice's bar, slid in and armed at once; none: done
};

// Everything that makes one choice station: the template's setup, the choices in the
// order they are made, and the earlier choices shown on the car at scene start.
struct ChoiceStationSetup {
    StationSetup station;
    std::vector<Choice> choices;
    std::vector<StoredChoice> shown;
};

// The family of choice stations. A member is its `Choices()` and, where it departs, its
// own scene start.
class ChoiceStationController : public StationController {
public:
    virtual const ChoiceStationSetup& choiceSetup() const = 0;
    const StationSetup& setup() const override { return choiceSetup().station; }

    // The handler of choice `which`, for the button numbered `number` (from 1).
    void choose(int which, int number);
    // Hides every variant of the group of choice `which`.
    void resetGroup(int which);

protected:
    void sceneStart() override;
};

template <class Self> class ChoiceStation : public Station<Self, ChoiceStationController> {
public:
    static const StationSetup& Setup() { return Self::Choices().station; }
    const ChoiceStationSetup& choiceSetup() const override { return Self::Choices(); }
};

std::vector<eng::Need> choiceNeeds(const ChoiceStationSetup& setup);

// Registers a choice station: the template's fields and steps, each choice's handler and
// reset by name, and what its scene must hold.
template <class T> eng::TypeBuilder<T> registerChoiceStation(eng::Registry& r, const std::string& name) {
    auto b = registerStation<T>(r, name);
    const ChoiceStationSetup& setup = T::Choices();
    for (size_t i = 0; i < setup.choices.size(); ++i) {
        const int which = int(i);
        b.callWithNumber(setup.choices[i].handler, [which](T& self, int k) { self.choose(which, k); });
        b.call(setup.choices[i].reset, [which](T& self) { self.resetGroup(which); });
    }
    for (eng::Need& n : choiceNeeds(setup)) b.needs(std::move(n));
    return b;
}

}  // namespace game
