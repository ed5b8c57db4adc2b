/*
 * Turns a progression status into the lower-case word that events carry; a value outside the enum
 * gives "start".
 */
#include "game/monetisation/analytics_sdk.h"

namespace game {

std::string_view toString(ProgressionStatus s) {
    switch (s) {
        case ProgressionStatus::Start: return "start";
        case ProgressionStatus::Complete: return "complete";
        case ProgressionStatus::Fail: return "fail";
    }
    return "start";
}

}  // namespace game
