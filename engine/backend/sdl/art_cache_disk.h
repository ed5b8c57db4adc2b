#pragma once
#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <string_view>

#include "engine/backend/sdl/sdl_ptr.h"

namespace eng::sdl {

// Rasterised art kept on disk: one file per art content and pixel size, raw pixels behind
// a small header, so reading it back costs about a copy. A file that is missing, short or
// of another size reads as nothing; the art is then rasterised again.
class ArtDiskCache {
public:
    explicit ArtDiskCache(std::filesystem::path dir) : dir_(std::move(dir)) {}

    // A stable hash of the art file's bytes: edited art never matches an old raster.
    static uint64_t contentHash(std::string_view bytes);
    SdlPtr<SDL_Surface> read(uint64_t hash, int w, int h) const;
    // Written under a temporary name and renamed, so a reader never sees half a file.
    void write(uint64_t hash, int w, int h, SDL_Surface* surface) const;
    // Where the art of that content and size is kept.
    std::filesystem::path file(uint64_t hash, int w, int h) const;

private:
    std::filesystem::path dir_;
};

}  // namespace eng::sdl
