#include "app/frame_loop.h"

#include "engine/platform/line_file.h"

namespace app {

void runFrameLoop(std::function<bool()> frame) {
    // The trace and the log reach their files after every frame, for whoever reads them
    // while the game runs.
    for (bool more = true; more;) {
        more = frame();
        eng::LineFile::flushAll();
    }
}

bool loopReturnsBetweenFrames() { return false; }

}  // namespace app
