#include "app/frame_loop.h"

namespace app {

void runFrameLoop(std::function<bool()> frame) {
    while (frame()) {
    }
}

bool loopReturnsBetweenFrames() { return false; }

}  // namespace app
