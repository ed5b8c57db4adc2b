#include <iostream>

#include "app/runners.h"

namespace app {

// The sound check measures loudness through libebur128, which the browser build leaves
// out: it is a tool for the desktop, not part of play.
int runSoundCheck(const Options&) {
    std::cerr << "--check-sounds runs in the desktop build only\n";
    return 2;
}

}  // namespace app
