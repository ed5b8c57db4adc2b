#pragma once
#include <functional>

#include "app/options.h"

namespace eng {
class World;
}

namespace app {

// What one window frame cost, in milliseconds: wall time, and the main thread's own CPU
// time (which other programs on a busy machine do not inflate), whole and by phase.
struct FrameCost {
    struct Phase {
        double wallMs = 0, cpuMs = 0;
    };
    Phase whole, events, step, prepare, draw;
    bool held = false;  // a new scene's art was not ready: the frame before it was shown again
};

// What a benchmark sees of a window run: after each presented frame, the world and what
// that frame cost. It may steer the world (request scenes) and returns false to end the run.
struct WindowProbe {
    std::function<bool(eng::World&, const FrameCost&)> frame;
    bool vsync = true;
};

// Each returns the process exit code.
int runHeadless(const Options& options);
int runWindow(const Options& options, const WindowProbe* probe = nullptr);
int runContentCheck(const Options& options);
int runSoundCheck(const Options& options);

}  // namespace app
