#pragma once
#include <string>
#include <vector>

#include "engine/scene/behaviour.h"
#include "engine/scene/registry.h"
#include "game/core/state/class_state.h"
#include "game/core/station/station_handle.h"
#include "game/core/station/station_setup.h"

namespace game {

// The template every station controller follows, driven by the station's `StationSetup`:
// the car slides in, the board is armed, the board sequence brings a bar or a view, tool
// buttons hand out the tools one by one, and `finish()`, called by the tool or step that
// ends the work, brings the Next button. Stations derive through `Station<>` and add only
// their own steps.
class StationController : public eng::Behaviour {
public:
    eng::GameObject* Board = nullptr;
    std::vector<eng::GameObject*> Drag;
    int c = -1;     // index in `Drag` of the tool handed out last; -1 before the first

    void start() override;
    void update() override;

    virtual void CompCar();
    eng::Task BoardClick();
    void Adding();
    void OnNextBtn();

    virtual const StationSetup& setup() const = 0;

    // The station's work is done. The finish (the Next button with the burst and the cheer,
    // then the station's `afterFinish`) runs in the template's frame step: in this frame
    // when the call comes from a touch or a trigger, in the next one when it comes from a
    // sequence or a later update. Calls before it runs make one finish. A sub-controller,
    // which has no finish of its own, passes the call to the station it works for.
    void finish();

    // The tool button sequence of entry `index` of the setup's tool buttons.
    eng::Task toolButtonSequence(int index);

protected:
    // The station's own steps at scene start, after the car entry.
    virtual void sceneStart() {}
    // The station's own steps after the template's finish.
    virtual void afterFinish() {}
    // What the Next button loads: the scene after this one on the chain (build.json),
    // unless the station decides.
    virtual std::string nextScene() const;
    // Moves "Cars" in; the paint station calls it once the colour is chosen.
    void carEntry();
    void slide(const Slide& s);
    // Tells the edge anchor of what `s` slides (if it has one) that it stands at the slide's
    // end while the child uses it, so that is where it is kept clear of the screen's margin.
    void restsAtEnd(const Slide& s);
    void arm(const Arm& a);
    // Puts the station's tool behaviour and the pulse on `tool`, with this station's handle.
    void handOut(eng::GameObject* tool);

private:
    void showCar();
    void stationFinish();
    // The board, or nullptr after reporting that the scene did not set it.
    eng::GameObject* board();

    bool finishing_ = false;  // finish() was called and the finish has not run yet
    StationHandle worksFor_;  // a sub-controller's station
};

// `Base` is the template a family of stations shares (`StationController` unless the
// family adds steps of its own, as the choice stations do).
template <class Self, class Base = StationController> class Station : public Base {
public:
    const StationSetup& setup() const override { return Self::Setup(); }
};

// What the template itself looks up in a station's scene, given the station's values.
std::vector<eng::Need> stationNeeds(const StationSetup& setup);

// Registers a station controller `T` (a `Station<T>` with a static `Setup()`): the common
// fields and operations, its tool button sequences by name, what its scene must hold (its
// own lookups, and it answers for those of the tool behaviour it hands out, whenever that
// is registered). The station adds its own steps to the returned builder.
template <class T> eng::TypeBuilder<T> registerStation(eng::Registry& r, const std::string& name) {
    const StationSetup& setup = T::Setup();
    // A station without a car has no arrival to arm the board.
    const bool usesBoard =
        setup.board.present || (setup.car.present && setup.arrival.arm.kind == Arm::Board);
    auto b = r.add<T>(name);
    b.field("Board", &StationController::Board, usesBoard)
        .field("Drag", &StationController::Drag, !setup.toolBehaviour.empty() && setup.toolList)
        .field("c", &StationController::c)
        .method("CompCar", &StationController::CompCar)
        .method("Adding", &StationController::Adding)
        .method("OnNextBtn", &StationController::OnNextBtn);
    if (setup.board.present) b.method("BoardClick", &StationController::BoardClick);
    for (size_t i = 0; i < setup.toolButtons.size(); ++i)
        b.call(setup.toolButtons[i].sequence,
               [i](T& self) { self.startSequence(self.toolButtonSequence(int(i))); });
    b.needsAll(stationNeeds(setup));
    if (!setup.toolBehaviour.empty()) b.answersFor(setup.toolBehaviour);
    return b;
}

}  // namespace game
