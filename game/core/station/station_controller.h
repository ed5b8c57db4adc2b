#pragma once
#include <string>
#include <vector>

#include "engine/core/vec.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/registry.h"
#include "engine/tween/ease.h"
#include "game/core/state/class_state.h"

namespace game {

// One tool button of a station: tapping `button` moves `tool` to its working position
// (local x, y) and then hands out the next tool.
struct ToolButton {
    std::string button;
    std::string tool;
    float x, y;
    float speed;
    eng::Ease ease;
};

// The values that make one station of the template.
struct StationSetup {
    std::string toolbar;          // slides in when the board is tapped
    std::string firstToolButton;  // armed at the end of the board sequence
    std::string toolBehaviour;    // what `Adding` puts on the next tool
    std::string nextScene;        // what the Next button loads
    float finishDelay = 0.5f;     // before the Next button slides in
    std::vector<ToolButton> toolButtons;
};

// The template every station controller follows: the car slides in, the board is armed,
// the board sequence brings the toolbar, tool buttons hand out the tools one by one, and
// the station's `next` flag brings the Next button. Stations derive through `Station<>`,
// which gives each controller class its own class-wide flags.
class StationController : public eng::Behaviour {
public:
    eng::GameObject* Board = nullptr;
    std::vector<eng::GameObject*> Drag;
    int c = -1;
    int h = 0;
    float val = 1;

    void start() override;
    void update() override;

    virtual void CompCar();
    virtual eng::Task BoardClick();
    void Adding();
    void OnNextBtn();

    virtual const StationSetup& setup() const = 0;
    virtual bool& nextFlag() const = 0;
    virtual bool& hammerFlag() const = 0;

protected:
    // The station's own resets at scene start, before the car entry.
    virtual void sceneReset() {}
    virtual void carEntry();
    virtual void stationFinish();
    // The tool button sequence of entry `index` of the setup's tool buttons.
    eng::Task toolButtonSequence(int index);

private:
    void dentFade();
};

template <class Self> class Station : public StationController {
public:
    static inline bool next = false;
    static inline bool hammerCheck = false;

    bool& nextFlag() const override { return next; }
    bool& hammerFlag() const override { return hammerCheck; }
};

// What the template itself looks up in every station scene, given the station's values.
std::vector<eng::Need> stationNeeds(const StationSetup& setup);

// Registers a station controller `T` (a `Station<T>` with a static `Setup()`): the common
// fields and operations, what its scene must hold (its own lookups and those of the tool
// behaviour it hands out, which must be registered first), and its class-wide flags.
// The station adds its tool button sequences to the returned builder.
template <class T> eng::TypeBuilder<T> registerStation(eng::Registry& r, const std::string& name) {
    const StationSetup& setup = T::Setup();
    auto b = r.add<T>(name);
    b.field("Board", &StationController::Board)
        .field("Drag", &StationController::Drag)
        .field("c", &StationController::c)
        .field("h", &StationController::h)
        .field("val", &StationController::val)
        .method("CompCar", &StationController::CompCar)
        .method("BoardClick", &StationController::BoardClick)
        .method("Adding", &StationController::Adding)
        .method("OnNextBtn", &StationController::OnNextBtn);
    for (eng::Need& n : stationNeeds(setup)) b.needs(std::move(n));
    if (const eng::TypeInfo* tool = r.find(setup.toolBehaviour))
        for (const eng::Need& n : tool->needs)
            if (!n.object.empty()) b.needs(n);  // its own object is a tool, not the controller
    ClassState::add(name + ".next", &T::next);
    ClassState::add(name + ".hammerCheck", &T::hammerCheck);
    return b;
}

}  // namespace game
