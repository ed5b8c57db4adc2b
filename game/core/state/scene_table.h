#pragma once

namespace game {

// The scenes of the chain, by the names the controllers load. The first scene (splash,
// menu, loading screen) has no name here: the game loads it only by build index.
namespace scenes {

inline constexpr int FirstSceneIndex = 0;
inline constexpr const char* Selection = "2Selection";
inline constexpr const char* Washing = "3Washing";
inline constexpr const char* DentRepairing = "4DentRepairing";
inline constexpr const char* EngineRepairing = "5EngineRepairing";
inline constexpr const char* InteriorsRepair = "6Interiors Repair";
inline constexpr const char* MirrorRepairing = "7MirrorRepairing";
inline constexpr const char* TyreRepair = "8TyreRepair";
inline constexpr const char* Paints = "6Paints";
inline constexpr const char* FrontsLight = "9FrontsLight";
inline constexpr const char* TopLight = "10TopLight";
inline constexpr const char* Stickers = "11Stickers";
// The rim station; it joins the chain after the stickers only when the settings ask for it.
inline constexpr const char* Tyres = "12Tyres";
inline constexpr const char* Bumpers = "13Bumpers";
inline constexpr const char* Final = "14Final";
// Where the tyre sub-controller's own next step points; no other scene leads there.
inline constexpr const char* FruitMis = "5FruitMis";

}  // namespace scenes
}  // namespace game
