#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace eng {

// Scene names, build entries and art paths name files inside the content folder: plain
// relative names, at most a few folders deep. Returns what is wrong with `name`, or
// nothing when it is such a name. The loader, the art cache and the content check all ask
// here, so what the check passes is what the game reads.
std::optional<std::string> contentNameError(std::string_view name);

}  // namespace eng
