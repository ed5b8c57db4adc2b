#include "engine/backend/sdl/work_budget.h"

#include <SDL.h>
#include <time.h>

#include <algorithm>

namespace eng::sdl {

double threadMs() {
    // A browser has no clock of a thread's own.
    static const bool threadClock = [] {
        timespec t{};
        return clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t) == 0 && (t.tv_sec > 0 || t.tv_nsec > 0);
    }();
    if (threadClock) {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
    }
    return double(SDL_GetPerformanceCounter()) * 1e3 / double(SDL_GetPerformanceFrequency());
}

void CostRate::measured(double units, double ms) {
    if (!(units > 0) || !(ms >= 0)) return;
    const double rate = ms / units;
    msPerUnit_ = rate >= msPerUnit_ ? rate : 0.8 * msPerUnit_ + 0.2 * rate;
}

void WorkBudget::start(double ms) {
    startMs_ = clock_();
    ms_ = ms;
}

bool WorkBudget::fits(double expectedMs) const {
    const double used = elapsedMs();
    return used + expectedMs <= ms_ || used < ms_ / 4;
}

}  // namespace eng::sdl
