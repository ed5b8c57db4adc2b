#include "game/stations/custom/paint/arrow_trig.h"

#include <charconv>

#include "engine/physics/box_collider.h"
#include "engine/scene/world.h"
#include "game/stations/custom/paint/paint_obj.h"

namespace game {
namespace {

// Whether `index` names a colour overlay and a spray of the gun; a segment with any other
// number would make the confirm and the spray reach for children that are not there.
bool isColour(eng::World& world, int index) {
    eng::GameObject* overlays = world.tryFind("CarBodyColors");
    eng::GameObject* gun = world.tryFind("PaintGun");
    return index >= 0 && (!overlays || index < overlays->childCount()) && (!gun || index < gun->childCount());
}

}  // namespace

void ArrowTrig::onTriggerEnter(eng::BoxCollider& other) {
    const std::string& name = other.gameObject()->name();
    int number = 0;
    auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), number);
    // Only a whole decimal name is a segment; anything else leaves the colour as it was.
    if (ec != std::errc() || end != name.data() + name.size()) return;
    if (!isColour(world(), number)) {
        world().errorOnce(other.gameObject()->path() + ": wheel segment " + name + " is no colour of the car or the gun");
        return;
    }
    Color_name = name;
    color = number;
    if (auto* paint = find("Controller")->get<PaintObj>()) paint->ColorVal = color;
}

}  // namespace game
