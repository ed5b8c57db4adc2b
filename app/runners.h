#pragma once
#include <functional>

#include "app/options.h"

namespace eng {
class World;
}

namespace app {

// What a benchmark sees of a window run: after each presented frame, the world and the
// milliseconds that frame took (game step, drawing, presenting). It may steer the world
// (request scenes) and returns false to end the run.
struct WindowProbe {
    std::function<bool(eng::World&, double frameMs)> frame;
    bool vsync = true;
};

// Each returns the process exit code.
int runHeadless(const Options& options);
int runWindow(const Options& options, const WindowProbe* probe = nullptr);
int runContentCheck(const Options& options);
int runSoundCheck(const Options& options);

}  // namespace app
