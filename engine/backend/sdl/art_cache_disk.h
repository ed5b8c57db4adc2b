#pragma once
#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <string_view>

#include "engine/backend/sdl/sdl_ptr.h"

namespace eng::sdl {

// Rasterised art kept on disk: one file per art content and pixel size, raw pixels behind
// a small header, so reading it back costs about a copy. A file that is missing, short or
// of another size reads as nothing; the art is then rasterised again. The folder is kept
// under a size by dropping the files used longest ago.
class ArtDiskCache {
public:
    // Room for the whole game's art at a couple of window sizes.
    static constexpr uintmax_t kMaxBytes = 128u << 20;
    explicit ArtDiskCache(std::filesystem::path dir) : dir_(std::move(dir)) {}

    // A stable hash of the art file's bytes: edited art never matches an old raster.
    static uint64_t contentHash(std::string_view bytes);
    // A file read back counts as used now.
    SdlPtr<SDL_Surface> read(uint64_t hash, int w, int h) const;
    // Written under a temporary name and renamed, so a reader never sees half a file.
    void write(uint64_t hash, int w, int h, SDL_Surface* surface) const;
    // Removes the files used longest ago until the folder holds at most `maxBytes`, and
    // temporary files a stopped run left behind. Only this cache's own regular files
    // directly in its folder are removed: links are neither followed nor removed, other
    // files stay, and a folder that cannot be read is left as it is.
    void prune(uintmax_t maxBytes = kMaxBytes) const;
    // Where the art of that content and size is kept.
    std::filesystem::path file(uint64_t hash, int w, int h) const;

private:
    std::filesystem::path dir_;
};

}  // namespace eng::sdl
