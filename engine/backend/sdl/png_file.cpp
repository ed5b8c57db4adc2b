#include "engine/backend/sdl/png_file.h"

#include <SDL_image.h>

namespace eng::sdl {

bool savePng(SDL_Surface* surface, const std::filesystem::path& file) {
    SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "wb");
    if (!rw) return false;
    const bool written = IMG_SavePNG_RW(surface, rw, 0) == 0;
    // Buffered bytes that find no room fail here, not in the write.
    const bool closed = SDL_RWclose(rw) == 0;
    return written && closed;
}

}  // namespace eng::sdl
