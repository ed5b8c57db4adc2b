#include <emscripten.h>

#include "app/frame_loop.h"
#include "engine/platform/line_file.h"

namespace app {
namespace {

std::function<bool()>& loopFrame() {
    static std::function<bool()> frame;
    return frame;
}

void turn() {
    const bool more = loopFrame()();
    // The page reads the trace between frames.
    eng::LineFile::flushAll();
    if (!more) emscripten_cancel_main_loop();
}

}  // namespace

// The browser calls each frame from requestAnimationFrame. This call never returns: the
// page's event loop takes over, and whatever the caller's stack held is gone, so the
// frame function must own everything it uses.
void runFrameLoop(std::function<bool()> frame) {
    loopFrame() = std::move(frame);
    emscripten_set_main_loop(turn, 0, true);
}

bool loopReturnsBetweenFrames() { return true; }

}  // namespace app
