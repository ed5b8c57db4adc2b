#pragma once
#include <map>
#include <string>

#include "engine/core/vec.h"

namespace eng {

// A material shared by every sprite that names it: setting its texture offset scrolls the
// picture of all of them at once.
struct Material {
    Vec2 textureOffset;
};

using MaterialTable = std::map<std::string, Material, std::less<>>;

}  // namespace eng
