/*
 * Turns linear progress into eased progress and looks curves up by name. Most curves are written
 * once, in their "in" form, and shaped derives the out and in-out forms by mirroring. ease picks
 * the formula and the form from the enum value by arithmetic, so the declaration order of Ease is
 * part of the logic.
 */
#include "engine/tween/ease.h"

#include <cmath>
#include <numbers>
#include <string>
#include <utility>

namespace eng {
namespace {

constexpr float pi = std::numbers::pi_v<float>;

// Four parabolas that meet at height 1. At t = 1/d the first gives n/(d*d) = 1, and the next
// starts there too: 7.5625 * (0.5/2.75)^2 + 0.75 = 1. The added constants are the low points of
// the bounces.
float bounceOut(float t) {
    const float n = 7.5625f, d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) { t -= 1.5f / d; return n * t * t + 0.75f; }
    if (t < 2.5f / d) { t -= 2.25f / d; return n * t * t + 0.9375f; }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// In, out and in-out forms of one curve.
template <class In> float shaped(int form, float t, In in) {
    if (form == 0) return in(t);
    if (form == 1) return 1 - in(1 - t);
    // For the square curve, t = 0.25 gives 0.25 / 2 = 0.125 and t = 0.75 gives 1 - 0.125 = 0.875.
    return t < 0.5f ? in(2 * t) / 2 : 1 - in(2 - 2 * t) / 2;
}

}  // namespace

float ease(Ease e, float t) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    const int i = int(e);
    if (e == Ease::Linear) return t;
    if (e == Ease::Spring) {
        // Overshoots, swings back and settles on the target.
        return 1 - std::pow(1 - t, 2.2f) * std::cos(t * pi * (0.5f + 2.5f * t * t));
    }
    // Families follow EaseInQuad in threes: in, out, in-out. EaseOutCubic is 4 past it, so family
    // 1 and form 1, which at t = 0.5 gives 1 - 0.125 = 0.875. Linear and Spring lie before
    // EaseInQuad and must have returned by now.
    const int family = (i - int(Ease::EaseInQuad)) / 3;
    const int form = (i - int(Ease::EaseInQuad)) % 3;
    switch (family) {
        case 0: return shaped(form, t, [](float x) { return x * x; });
        case 1: return shaped(form, t, [](float x) { return x * x * x; });
        case 2: return shaped(form, t, [](float x) { return x * x * x * x; });
        case 3: return shaped(form, t, [](float x) { return x * x * x * x * x; });
        case 4: return shaped(form, t, [](float x) { return 1 - std::cos(x * pi / 2); });
        case 5: return shaped(form, t, [](float x) { return x <= 0 ? 0.f : std::pow(2.f, 10 * x - 10); });
        case 6: return shaped(form, t, [](float x) { return 1 - std::sqrt(1 - x * x); });
        case 7: return shaped(form, t, [](float x) { return 1 - bounceOut(1 - x); });
        // The coefficients differ by 1, so the curve ends at 1; it dips below 0 first, to about
        // -0.088 at x = 0.5.
        case 8: return shaped(form, t, [](float x) { return 2.70158f * x * x * x - 1.70158f * x * x; });
        default:
            return shaped(form, t, [](float x) {
                return -std::pow(2.f, 10 * x - 10) * std::sin((x * 10 - 10.75f) * (2 * pi / 3));
            });
    }
}

std::optional<Ease> easeFromName(std::string_view name) {
    static const std::pair<const char*, Ease> names[] = {
        {"linear", Ease::Linear}, {"spring", Ease::Spring},
        {"easeInQuad", Ease::EaseInQuad}, {"easeOutQuad", Ease::EaseOutQuad}, {"easeInOutQuad", Ease::EaseInOutQuad},
        {"easeInCubic", Ease::EaseInCubic}, {"easeOutCubic", Ease::EaseOutCubic}, {"easeInOutCubic", Ease::EaseInOutCubic},
        {"easeInQuart", Ease::EaseInQuart}, {"easeOutQuart", Ease::EaseOutQuart}, {"easeInOutQuart", Ease::EaseInOutQuart},
        {"easeInQuint", Ease::EaseInQuint}, {"easeOutQuint", Ease::EaseOutQuint}, {"easeInOutQuint", Ease::EaseInOutQuint},
        {"easeInSine", Ease::EaseInSine}, {"easeOutSine", Ease::EaseOutSine}, {"easeInOutSine", Ease::EaseInOutSine},
        {"easeInExpo", Ease::EaseInExpo}, {"easeOutExpo", Ease::EaseOutExpo}, {"easeInOutExpo", Ease::EaseInOutExpo},
        {"easeInCirc", Ease::EaseInCirc}, {"easeOutCirc", Ease::EaseOutCirc}, {"easeInOutCirc", Ease::EaseInOutCirc},
        {"easeInBounce", Ease::EaseInBounce}, {"easeOutBounce", Ease::EaseOutBounce}, {"easeInOutBounce", Ease::EaseInOutBounce},
        {"easeInBack", Ease::EaseInBack}, {"easeOutBack", Ease::EaseOutBack}, {"easeInOutBack", Ease::EaseInOutBack},
        {"easeInElastic", Ease::EaseInElastic}, {"easeOutElastic", Ease::EaseOutElastic}, {"easeInOutElastic", Ease::EaseInOutElastic},
    };
    // Compares the text exactly, case included; an unknown name gives nullopt.
    for (auto& [n, e] : names)
        if (name == n) return e;
    return std::nullopt;
}

}  // namespace eng
