#pragma once
#include <functional>

namespace app {

// Calls `frame` until it returns false. A desktop calls it as fast as the display takes
// frames; a browser once per animation frame, returning to the page between calls.
void runFrameLoop(std::function<bool()> frame);

// True where the loop returns to the page between frames: a paused game there only looks
// at its events, since waiting for them would hold the whole page.
bool loopReturnsBetweenFrames();

}  // namespace app
