#pragma once
#include "game/core/state/scene_table.h"
#include "game/core/station/station_controller.h"

namespace eng {
class SpriteAnimation;
class World;
}  // namespace eng

namespace game {

// The tyre work inside the close-up "TyreRepair": it hands out the plier, the rubber tool,
// "Tool1" and the heater gun in the order of `Drag`, and plays each placed tool's work
// when its placeholder is tapped. The puncture is sealed once, by the gun's heat or by the
// mark fading under the hot air, whichever comes first.
class TyreRepairObj : public Station<TyreRepairObj> {
public:
    eng::GameObject* PPlair = nullptr;       // the plier's placeholder; child 0 grips the nail
    eng::GameObject* PrubberTool = nullptr;  // the rubber tool's placeholder; child 0 is animated
    eng::GameObject* Tool = nullptr;         // the placeholder of "Tool1", animated
    bool plaier = true;                      // the plier has not yet gripped the nail

    static const StationSetup& Setup();
    // The tyre work of the scene, if its close-up is there.
    static TyreRepairObj* On(eng::World& world);

    eng::Task PlaierClick();
    eng::Task RubberToolClick();
    eng::Task ToolClick();

    bool sealed() const { return sealed_; }
    // The gun's heat sealed the puncture: the close-up springs shut.
    void SealByGun();
    // The mark faded out under the hot air: the close-up shrinks, then gun and close-up go.
    void SealByFade();

protected:
    void sceneStart() override;
    // Its own Next names "5FruitMis"; no button of the tyre scene calls it.
    std::string nextScene() const override { return scenes::FruitMis; }

private:
    // Both seals end the station; the first one wins.
    bool sealOnce();
    eng::Task closeAfterFade();
    // A tapped placeholder's button goes off with its pulse.
    void takeTap(eng::GameObject* placeholder);
    void play(eng::SpriteAnimation& player);
    // The rubber tool and "Tool1" press into the tyre while they work, then go up and away.
    void pressIn(eng::GameObject* placeholder);
    void sendAway(eng::GameObject* placeholder);
    bool sealed_ = false;
};

}  // namespace game
