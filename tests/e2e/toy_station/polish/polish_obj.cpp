/*
 * Describes the station as data: one setup, built on the first call and shared after, joins
 * button, tool and behaviour.
 */
#include "polish/polish_obj.h"

namespace game {

const StationSetup& PolishObj::Setup() {
    static const StationSetup setup{
        .toolBehaviour = "PolishDrag",
        .board = {.arm = Arm::button("PolishBtn")},
        .toolButtons = {{.sequence = "PolishBtnClick", .button = "PolishBtn", .tool = "Polisher", .x = 3.94f, .y = -2.11f}},
    };
    return setup;
}

}  // namespace game
