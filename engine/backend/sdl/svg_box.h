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

struct SolidColour {
    unsigned char r, g, b;
};
// The colour of a boxed SVG (one svgInBox gave) whose whole drawing is one opaque rectangle
// covering its box, such as plain art tinted as it is drawn: every pixel of its raster is
// that colour, so it can be filled instead of rasterised. Nothing for anything else.
std::optional<SolidColour> svgSolidFill(std::string_view boxedSvg);

}  // namespace eng::sdl
