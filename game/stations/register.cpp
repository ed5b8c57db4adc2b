#include "game/stations/register.h"

namespace game {

// Each station's folder registers its own types in its register.cpp; station_list.inc
// names them, so a new station is its folder and one line there.
#define STATION(Name) void register##Name(eng::Registry&);
#include "game/stations/station_list.inc"
#undef STATION

void registerStations(eng::Registry& r) {
#define STATION(Name) register##Name(r);
#include "game/stations/station_list.inc"
#undef STATION
}

}  // namespace game
