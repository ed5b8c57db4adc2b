#pragma once

namespace game {

// The scenes the game loads by name or index apart from the chain. Every station's Next
// loads the scene after its own in content/scenes/build.json, the one table of the play
// order; these are the loads that do not follow it. `--check-content` holds the names
// that behaviour types declare loading (`.loads`) to build.json.
namespace scenes {

// The first scene (splash, menu, loading screen) has no name here: the game loads it only
// by build index.
inline constexpr int FirstSceneIndex = 0;
inline constexpr const char* Selection = "2Selection";
inline constexpr const char* Washing = "3Washing";
// Where the tyre sub-controller's own next step points; no button calls it and no scene
// of that name exists.
inline constexpr const char* FruitMis = "5FruitMis";

}  // namespace scenes
}  // namespace game
