#pragma once
#include <optional>

#include "engine/core/vec.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/registry.h"
#include "game/core/scene_needs.h"
#include "game/core/station/station_handle.h"
#include "game/core/tool/tool_event.h"

namespace game {

// The protocol every draggable tool follows. Press: grab offset, drawn on top, the tool's
// own step, pick-up sound, pulse frozen. Drag step: follow the finger (at z = 0 unless the
// tool holds itself deeper), the movement detector, the tool's own work. Release: jump home, the tool's own step, pulse
// resumed. Finish (`OnEnableFalse`): sorting order back, the behaviour gone, the tool's
// own step. The default steps are those of a placement tool, which belongs on the object
// named "P" + its own name; area tools override them.
class ToolDrag : public eng::Behaviour {
public:
    eng::Vec3 offset;  // the tool's world position minus the pointer's at the press
    ToolEvent ActionDownEvent, ActionMoveEvent, ActionUpEvent;
    eng::Vec3 Pos;     // home: the local position when the behaviour started
    eng::Vec3 cPos;    // world position last sampled by the movement detector
    int Sort = 0;      // the sprite's sorting order when the behaviour started
    float distance = 0;  // to the placeholder, at the last drag step
    int a = 0;         // movement detector: 1 while a sample waits to be compared, 0 when moved

    void start() override;
    void onPointerDown() override;
    void onPointerDrag() override;
    void onPointerUp() override;

    // The tool's job is done. Runs once: a behaviour that is already gone does nothing.
    void OnEnableFalse();

    // The station that handed the tool out, told when the tool's work ends the station's.
    void workFor(StationHandle station) { station_ = station; }

    // Where the tool has to be taken to work, for the hint that shows the drag: the spot's
    // centre, and the placeholder when the tool belongs on one.
    struct DragGoal {
        eng::Vec3 point;
        eng::GameObject* placeholder = nullptr;
    };
    // A placement tool's placeholder unless the tool says otherwise; nothing for a tool
    // that has no one spot.
    virtual std::optional<DragGoal> dragGoal() const;

protected:
    // How a tool kind changes the common parts.
    virtual bool usesMovementDetector() const { return true; }
    virtual bool liftsWhileHeld() const { return true; }
    // The depth the tool is held at while dragged.
    virtual float heldZ() const { return 0; }

    // The tool's own steps.
    virtual void pressStep();
    virtual void dragStep();
    virtual void releaseStep();
    virtual void finishStep() {}
    // The station's next step once a placement tool sits on its placeholder.
    virtual void placed() {}
    // Around the press and release: the pick-up sound and the frozen pulse.
    virtual void pickUp();
    virtual void putDown();

    const StationHandle& station() const { return station_; }
    // Counts as moving exactly when the detector's state is 0 after the drag step.
    bool moving() const { return a == 0; }
    eng::GameObject* placeholder() const;
    void setPlaceholderAlpha(float alpha) const;

private:
    void detectMovement();
    StationHandle station_;
};

// A work area: an open axis-aligned rectangle in world coordinates.
struct WorkArea {
    float minX, maxX, minY, maxY;
    bool contains(eng::Vec3 p) const { return p.x > minX && p.x < maxX && p.y > minY && p.y < maxY; }
    ToolDrag::DragGoal goal() const { return {{(minX + maxX) / 2, (minY + maxY) / 2, 0}}; }
};

// Registers a tool `T` on the drag protocol with what the protocol itself asks of every
// tool: its finish `OnEnableFalse`, callable by name, and the pick-up sound "TouchSound".
// The tool adds its own fields, methods and needs to the returned builder.
template <class T> eng::TypeBuilder<T> registerTool(eng::Registry& r, const std::string& name) {
    static_assert(std::is_base_of_v<ToolDrag, T>);
    auto b = r.add<T>(name);
    b.method("OnEnableFalse", &ToolDrag::OnEnableFalse).needs(sceneObject("TouchSound", "audio"));
    return b;
}

}  // namespace game
