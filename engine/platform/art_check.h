#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

// What content art may be, judged from the file's bytes before any decoder sees them, the
// same for the renderer and the content check: an SVG of sane size, or a PNG or JPEG whose
// header claims a picture of sane size. The game's own art stays far below: SVGs of at most
// 15 KB, 1,200 numbers and 200 elements.
inline constexpr size_t kMaxArtBytes = 8 << 20;       // any art file
inline constexpr size_t kMaxSvgBytes = 512 << 10;     // an SVG file
inline constexpr size_t kMaxSvgNumbers = 20000;       // coordinates and other numbers of an SVG
inline constexpr size_t kMaxSvgElements = 2000;       // its elements
inline constexpr int kMaxArtSide = 4096;              // a bitmap's width or height, in pixels

// Why the art file `name` holding `bytes` cannot be drawn ("an SVG of 25000 numbers; at
// most 20000"), or nothing when it may go to the decoder.
std::optional<std::string> artError(std::string_view name, std::string_view bytes);

}  // namespace eng
