// The on-disk art cache writes only files of its own: a link planted at its temporary name
// is never followed, and what it writes reads back.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include <SDL.h>

#include "engine/backend/sdl/art_cache_disk.h"

namespace {

namespace fs = std::filesystem;

TEST(ArtDiskCache, WritesThroughNoLinkAndReadsBackWhatItWrote) {
    fs::path dir = fs::path(testing::TempDir()) / "art_cache_disk";
    fs::remove_all(dir);
    fs::create_directories(dir);
    eng::sdl::ArtDiskCache cache(dir / "art-cache");
    eng::sdl::SdlPtr<SDL_Surface> art(SDL_CreateRGBSurfaceWithFormat(0, 4, 3, 32, SDL_PIXELFORMAT_RGBA32));
    ASSERT_TRUE(art);
    SDL_FillRect(art.get(), nullptr, 0xff3366cc);

    // Someone left a link where the cache writes its temporary file.
    const fs::path outside = dir / "precious.txt";
    std::ofstream(outside) << "keep me";
    fs::create_directories(dir / "art-cache");
    fs::path temp = cache.file(7, 4, 3);
    temp += "." + std::to_string(std::hash<std::thread::id>{}(std::this_thread::get_id())) + ".tmp";
    fs::create_symlink(outside, temp);
    cache.write(7, 4, 3, art.get());
    std::stringstream kept;
    kept << std::ifstream(outside).rdbuf();
    EXPECT_EQ(kept.str(), "keep me");
    EXPECT_FALSE(cache.read(7, 4, 3)) << "not cached this time";

    fs::remove(temp);
    cache.write(7, 4, 3, art.get());
    auto back = cache.read(7, 4, 3);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->w, 4);
    EXPECT_EQ(static_cast<uint32_t*>(back->pixels)[0], static_cast<uint32_t*>(art->pixels)[0]);
}

}  // namespace
