#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/core/vec.h"
#include "engine/tween/ease.h"

namespace eng { class GameObject; }

namespace game {

class StationController;

// One move of a scene object to a local target on the axes given.
struct Slide {
    std::string object;  // empty: nothing moves
    std::optional<float> x, y;
    float speed = 0;
    float delay = 0;
    eng::Ease ease = eng::Ease::Linear;
};

// A view held by one of the controller's reference fields, activated and scaled in to
// (1, 1), by time when `time` is above 0, else at `speed`.
struct ScaleIn {
    eng::GameObject* StationController::*view = nullptr;  // none: no view
    float speed = 0;
    float time = 0;
    eng::Ease ease = eng::Ease::EaseOutElastic;
};

// The reference field `field` of station `S` as the view of a `ScaleIn`.
template <class S> constexpr auto viewField(eng::GameObject* S::*field) {
    return static_cast<eng::GameObject* StationController::*>(field);
}

// What a step makes ready for the player's touch.
struct Arm {
    enum Kind {
        Nothing,
        Board,          // the hint over the board (child 0 of "Indicators") and the board's button
        Button,         // `object`'s button, and the pulse
        BarButtons,     // the button of every child of the bar `object`, without a pulse
        EveryTool,      // every entry of `Drag` becomes a tool at once, with the pulse
        Tool,           // `object` becomes a tool, with the pulse
        SubController,  // the disabled controller `behaviour` on `object` is enabled and hands out its first tool
    };
    Kind kind = Nothing;
    std::string object;
    std::string behaviour;

    static Arm board() { return {Board}; }
    static Arm button(std::string name) { return {Button, std::move(name)}; }
    static Arm barButtons(std::string bar) { return {BarButtons, std::move(bar)}; }
    static Arm everyTool() { return {EveryTool}; }
    static Arm tool(std::string name) { return {Tool, std::move(name)}; }
    static Arm subController(std::string object, std::string behaviour) {
        return {SubController, std::move(object), std::move(behaviour)};
    }
};

// The car slides in: child `carNmbr` of "Cars" is shown and "Cars" moves to local x,
// then calls `CompCar`.
struct CarEntry {
    bool present = true;  // the tyre's sub-controller has no car of its own
    bool atStart = true;  // the paint station brings the car in once the colour is chosen
    float x = -0.06f;
    float speed = 4;
    float delay = 0.4f;
};

// `CompCar`, when the car has arrived.
struct Arrival {
    bool burst = true;
    Arm arm = Arm::board();
};

enum class ColliderOff { Never, AtStart, AtEnd };

// The board sequence (`BoardClick`): a frame after the tap the hint goes and the board's
// button is disabled; a bar slides in or a view scales in; after `wait` the next thing is
// armed.
struct BoardSequence {
    bool present = true;  // the mirror station, the tyre's sub-controller and the showcase have none
    bool burst = true;
    ColliderOff collider = ColliderOff::Never;  // when the board's box collider is disabled
    Slide bar = {.object = "Buttons", .y = -2.554f, .speed = 4};
    ScaleIn view;
    float wait = 0.3f;
    Arm arm;
    float colliderWait = 0;  // `AtEnd`: after arming, before the collider goes
};

// One tool button sequence: a frame after the tap the button is disabled (and tinted) and
// loses its pulse, the tool moves to its working place, and after `wait` `Adding` hands
// out the next tool.
struct ToolButton {
    std::string sequence;  // the method name the button is bound to
    std::string button;
    std::string tool;
    std::optional<float> x, y;
    float speed = 3;
    eng::Ease ease = eng::Ease::Spring;
    std::optional<eng::Color> tint;  // the used button's colour
    float wait = 1;
};

// What the station's `finish()` brings: the Next button slides to local (x, y) with a
// spring, with the celebration burst and the task cheer.
struct Finish {
    bool present = true;  // the tyre's sub-controller leaves the finish to its station
    float x = 3.83f;
    float y = -1.05f;
    float delay = 0.5f;
    bool cheerFirst = false;  // cheer, Next button, burst, instead of Next button, burst, cheer
    std::vector<std::string> stopSounds;  // stopped right after the burst
    bool leadsOn = true;  // the Next button loads the next scene of the chain; the showcase's
                          // end panel holds buttons of its own
};

// Every value that makes one station of the template. The defaults are those of a repair
// station with a toolbar ("Buttons"); `choiceStation` gives those of a choice station.
struct StationSetup {
    std::string toolBehaviour;  // what `Adding` and the tool arms put on a tool, with the pulse
    bool toolList = true;       // whether the scene lists the tools in `Drag`; the mirror station
                                // hands out its one tool by the car number instead
    CarEntry car;
    Arrival arrival;
    BoardSequence board;
    std::vector<ToolButton> toolButtons;
    Finish finish;
};

// A choice station: the board slides `bar` up to local y `barY` and enables every button
// on it 0.3 s later; the Next button slides in 0.2 s after the choice.
StationSetup choiceStation(std::string bar, float barY);

}  // namespace game
