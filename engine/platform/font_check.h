#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

// The font file (the game's own is 700 KB) is judged whole before the font library sees
// it, the same for the text renderer (which maps it) and the content check (which reads
// it): a TrueType or OpenType font whose table directory lies inside the file and holds
// the tables text needs.
inline constexpr size_t kMaxFontBytes = 16 << 20;

// Why `bytes` are no usable font ("not a TrueType or OpenType font"), or nothing.
std::optional<std::string> fontError(std::string_view bytes);

}  // namespace eng
