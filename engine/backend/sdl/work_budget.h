#pragma once
#include <functional>
#include <utility>

namespace eng::sdl {

// Milliseconds of this thread's CPU time (or of the performance counter where a thread's
// clock cannot be read): what a frame's own work costs, whatever else the machine runs.
double threadMs();

// What one kind of work has cost per unit of its size (pixels), learnt from each piece as
// it is done: a dear piece raises the rate at once, cheap ones bring it down slowly, so
// one lucky piece does not make the next look cheap.
class CostRate {
public:
    explicit CostRate(double msPerUnit) : msPerUnit_(msPerUnit) {}
    double expectMs(double units) const { return msPerUnit_ * units; }
    void measured(double units, double ms);

private:
    double msPerUnit_;
};

// A frame's main-thread time for making what later frames draw (creating and filling
// textures, setting text), measured as the work is done. A piece starts only if what it
// is expected to cost fits in what is left of the budget, or while the frame has used
// less than a quarter of it: a piece dearer than the whole budget is still done, in a
// frame of its own, and a frame goes over by one piece at most.
class WorkBudget {
public:
    using Clock = std::function<double()>;  // milliseconds
    explicit WorkBudget(Clock clock = threadMs) : clock_(std::move(clock)) {}

    // A new budget of `ms` from now.
    void start(double ms);
    double elapsedMs() const { return clock_() - startMs_; }
    // Whether a piece expected to cost `expectedMs` may start now.
    bool fits(double expectedMs) const;
    // Does `piece` if it fits, teaching `rate` what it cost; false if it must wait.
    template <class Piece>
    bool run(CostRate& rate, double units, Piece&& piece) {
        if (!fits(rate.expectMs(units))) return false;
        const double from = clock_();
        piece();
        rate.measured(units, clock_() - from);
        return true;
    }

private:
    Clock clock_;
    double startMs_ = 0, ms_ = 0;
};

}  // namespace eng::sdl
