#include "engine/audio/check/band_share.h"

#include <array>
#include <cmath>

namespace eng {
namespace {

constexpr double kPi = 3.141592653589793;

// One second-order section, transposed direct form II, coefficients normalised by a0.
struct Biquad {
    double b0, b1, b2, a1, a2;
    double z1 = 0, z2 = 0;
    double step(double x) {
        double y = b0 * x + z1;
        z1 = b1 * x - a1 * y + z2;
        z2 = b2 * x - a2 * y;
        return y;
    }
};

// A Butterworth filter of order 8 as four sections sharing the cutoff, each with the Q of
// one pole pair (the bilinear transform, warped to land the cutoff where it is asked).
class Butterworth8 {
public:
    Butterworth8(Side side, double hz, int rate) {
        const double w = 2 * kPi * hz / rate, c = std::cos(w);
        for (int k = 0; k < 4; ++k) {
            const double q = 1 / (2 * std::sin((2 * k + 1) * kPi / 16));
            const double alpha = std::sin(w) / (2 * q), a0 = 1 + alpha;
            const double edge = side == Side::Below ? (1 - c) / 2 : (1 + c) / 2;
            const double middle = side == Side::Below ? 1 - c : -(1 + c);
            sections_[size_t(k)] = {edge / a0, middle / a0, edge / a0, -2 * c / a0, (1 - alpha) / a0};
        }
    }
    double step(double x) {
        for (Biquad& s : sections_) x = s.step(x);
        return x;
    }

private:
    std::array<Biquad, 4> sections_{};
};

}  // namespace

double bandShare(const Clip& clip, bool loop, Side side, double hz) {
    const size_t n = clip.samples.size();
    if (n == 0 || clip.rate <= 0 || !(hz > 0) || hz >= clip.rate / 2.0) return 0;
    Butterworth8 filter(side, hz, clip.rate);
    auto at = [&](size_t i) { return clip.samples[i] / 32768.0; };
    if (loop)
        for (size_t i = 0; i < n; ++i) filter.step(at(i));
    double passed = 0, whole = 0;
    for (size_t i = 0; i < n; ++i) {
        const double x = at(i), y = filter.step(x);
        passed += y * y;
        whole += x * x;
    }
    // The filter rings on for a few periods of its cutoff after the last sample.
    if (!loop)
        for (int i = 0; i < clip.rate / 4; ++i) {
            const double y = filter.step(0);
            passed += y * y;
        }
    return whole > 0 ? passed / whole : 0;
}

}  // namespace eng
