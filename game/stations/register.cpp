#include "game/stations/register.h"

#include <initializer_list>

namespace game {

// Each station's folder registers its own types in its register.cpp. A new station is its
// folder and one entry here, in the order of the chain.
void registerWashing(eng::Registry&);
void registerDentRepair(eng::Registry&);
void registerEngineRepair(eng::Registry&);
void registerInterior(eng::Registry&);
void registerMirror(eng::Registry&);
void registerTyre(eng::Registry&);
void registerChoices(eng::Registry&);
void registerFinal(eng::Registry&);
void registerPaint(eng::Registry&);

void registerStations(eng::Registry& r) {
    for (auto registerStation : {
             registerWashing,
             registerDentRepair,
             registerEngineRepair,
             registerInterior,
             registerMirror,
             registerTyre,
             registerPaint,
             registerChoices,
             registerFinal,
         })
        registerStation(r);
}

}  // namespace game
