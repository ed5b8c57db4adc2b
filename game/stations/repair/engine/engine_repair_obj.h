#pragma once
#include "game/core/station/station_controller.h"

namespace game {

// The engine repair station: the engine bay pops up and the player rebuilds it part by
// part: engine, AC unit, pipe, battery and its clip (screwed tight with a tap); then the
// bars swap and oil, water and the wires follow. Its tools (`EngingeRapairingDrag`) call
// back here when they arrive.
class EngineRepairObj : public Station<EngineRepairObj> {
public:
    eng::GameObject* EngingeSce = nullptr;  // the engine bay panel, inactive until the board is tapped
    eng::GameObject* obj2 = nullptr;        // the placeholder of the tool that arrived last

    static const StationSetup& Setup();

    // The battery is in: its clip slides into reach and becomes the next tool.
    eng::Task batterClip();
    void Battery_Clip();
    // The clip is on the battery: its screw shows, waiting for a tap.
    void Clip(eng::GameObject* obj);
    // The tap on the screw: it turns the clip tight, then the bars swap.
    eng::Task batt_Clip();
    void FillingBtns();
    void OilBComp(eng::GameObject* obj);
    void WaterBComp(eng::GameObject* obj);
    void WiresBComp(eng::GameObject* obj);
    eng::Task OilBWait();
    eng::Task WaterBWait();
    eng::Task WiresrBWait();

protected:
    void sceneStart() override;

private:
    // `obj2`, or the stand-in (with an error) when a sequence is started before any tool
    // has arrived, as a scene binding could.
    eng::GameObject* arrived();
    // A bottle that has poured lifts its stream and flies up and away.
    void liftBottle(float turnSpeed, float liftSpeed);
    bool clipOnItsWay_ = false;
};

}  // namespace game
