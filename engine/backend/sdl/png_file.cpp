#include "engine/backend/sdl/png_file.h"

#include <SDL_image.h>
#include <unistd.h>

#include <cstdio>

#include "engine/platform/file_write.h"

namespace eng::sdl {

bool savePng(SDL_Surface* surface, const std::filesystem::path& file) {
    // Opened by the game's own rules: never through a symlink, never waiting on a FIFO.
    OutputFile out = openOutputFile(file, WriteMode::Truncate);
    if (!out) {
        SDL_SetError("%s", out.error.c_str());
        return false;
    }
    FILE* stream = ::fdopen(out.fd, "wb");
    if (!stream) {
        ::close(out.fd);
        SDL_SetError("cannot be written");
        return false;
    }
    SDL_RWops* rw = SDL_RWFromFP(stream, SDL_TRUE);
    if (!rw) {
        std::fclose(stream);
        return false;
    }
    const bool written = IMG_SavePNG_RW(surface, rw, 0) == 0;
    // Buffered bytes that find no room fail here, not in the write.
    const bool closed = SDL_RWclose(rw) == 0;
    return written && closed;
}

}  // namespace eng::sdl
