#pragma once
#include <vector>

namespace eng {
class World;
struct Need;
}

namespace game {

// A choice the player made in an earlier station, kept in the game state as a child index.
enum class StoredChoice { BackLight, FrontLight, TopLight, Sticker, Colour, Bumper };

// The variant group that shows a stored choice on the car ("BackLights", "CarBodyColors"...).
const char* variantGroup(StoredChoice choice);

// Shows the stored choices on the shown car, in the order given: each one's child of its
// variant group is activated (the others stay as the scene has them), and the colour
// overlay is made opaque.
void showStoredChoices(eng::World& world, const std::vector<StoredChoice>& choices);

// What showing them looks up: any child of each group, since the index was stored by a
// choice bar, and the content check holds every bar to its group's children and every
// group to the same children in every scene.
std::vector<eng::Need> storedChoiceNeeds(const std::vector<StoredChoice>& choices);

}  // namespace game
