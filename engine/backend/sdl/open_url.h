#pragma once
#include <string>

namespace eng::sdl {

// Hands a link to the system's browser or store through SDL, without a shell and without
// waiting for it. False, with the reason in `error`, when it cannot go out.
bool openUrl(const std::string& url, std::string& error);

}  // namespace eng::sdl
