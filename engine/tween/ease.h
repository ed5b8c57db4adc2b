#pragma once
#include <optional>
#include <string_view>

namespace eng {

enum class Ease {
    Linear, Spring,
    EaseInQuad, EaseOutQuad, EaseInOutQuad,
    EaseInCubic, EaseOutCubic, EaseInOutCubic,
    EaseInQuart, EaseOutQuart, EaseInOutQuart,
    EaseInQuint, EaseOutQuint, EaseInOutQuint,
    EaseInSine, EaseOutSine, EaseInOutSine,
    EaseInExpo, EaseOutExpo, EaseInOutExpo,
    EaseInCirc, EaseOutCirc, EaseInOutCirc,
    EaseInBounce, EaseOutBounce, EaseInOutBounce,
    EaseInBack, EaseOutBack, EaseInOutBack,
    EaseInElastic, EaseOutElastic, EaseInOutElastic,
};

// Progress along the curve for t in [0, 1]; 0 at 0 and 1 at 1. Spring, back and elastic
// overshoot on the way.
float ease(Ease e, float t);
std::optional<Ease> easeFromName(std::string_view name);  // "linear", "easeOutBack", ...

}  // namespace eng
