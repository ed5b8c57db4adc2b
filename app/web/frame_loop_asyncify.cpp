#include <emscripten.h>

#include "app/frame_loop.h"

// Hands control back to the page until its next animation frame (the module is built with
// ASYNCIFY, which unwinds and rewinds the C++ stack around the wait).
EM_ASYNC_JS(void, waitForAnimationFrame, (), { await new Promise(resolve => requestAnimationFrame(resolve)); });

namespace app {

void runFrameLoop(std::function<bool()> frame) {
    while (frame()) waitForAnimationFrame();
}

bool loopReturnsBetweenFrames() { return true; }

}  // namespace app
