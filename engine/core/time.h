#pragma once
#include <cstdint>

namespace eng {

// Game time. `deltaTime` and `time` are scaled by `timeScale`; 0 pauses tweens,
// sequences, triggers and the scaled frame time. `realTime` is the sum of unscaled frame
// times (what the trace stamps).
struct Time {
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    double time = 0;
    double realTime = 0;
    float timeScale = 1;
    float physicsStep = 0.02f;
    int64_t frameCount = 0;
};

}  // namespace eng
