#pragma once
#include <functional>
#include <string>

namespace eng::sdl {

// Where the SDL backend reports trouble with files and devices; the frame loop keeps going.
using LogFn = std::function<void(const std::string&)>;

}  // namespace eng::sdl
