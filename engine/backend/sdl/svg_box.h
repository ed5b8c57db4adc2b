#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace eng::sdl {

// The same SVG with its outer box set to w x h pixels and its drawing stretched to fill it
// (preserveAspectRatio="none"), so art drawn stretched is rasterised at the size it is
// drawn instead of at its own aspect and scaled on every copy. Nothing when the root
// element cannot be read (no "<svg", an unclosed tag or quote, no usable viewBox or size).
std::optional<std::string> svgInBox(std::string_view svg, int w, int h);

}  // namespace eng::sdl
