#include "game/stations/register.h"

#include <initializer_list>

namespace game {

// Each station's folder registers its own types in its register.cpp. A new station is its
// folder and one entry here, in the order of the chain.
void registerWashing(eng::Registry&);

void registerStations(eng::Registry& r) {
    for (auto registerStation : {registerWashing}) registerStation(r);
}

}  // namespace game
