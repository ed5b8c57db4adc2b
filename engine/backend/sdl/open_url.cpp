#include "engine/backend/sdl/open_url.h"

#include <SDL.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>

namespace eng::sdl {
namespace {

#ifdef __linux__
// SDL starts xdg-open and does not learn whether it exists; without it a link would vanish
// without a word.
bool onPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::istringstream dirs(path ? path : "");
    for (std::string dir; std::getline(dirs, dir, ':');)
        if (!dir.empty() && ::access((dir + "/" + program).c_str(), X_OK) == 0) return true;
    return false;
}
#endif

}  // namespace

bool openUrl(const std::string& url, std::string& error) {
#ifdef __linux__
    if (!onPath("xdg-open")) {
        error = "no xdg-open to hand links to (package xdg-utils)";
        return false;
    }
#endif
    if (SDL_OpenURL(url.c_str()) != 0) {
        error = SDL_GetError();
        return false;
    }
    return true;
}

}  // namespace eng::sdl
