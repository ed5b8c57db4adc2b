// The on-disk art cache writes only files of its own: a link planted at its temporary name
// is never followed, and what it writes reads back. Pruning drops the files used longest
// ago and touches nothing that is not its own.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>
#include <vector>

#include <SDL.h>

#include "engine/backend/sdl/art_cache_disk.h"

namespace {

namespace fs = std::filesystem;
using eng::sdl::ArtDiskCache;

fs::path freshDir(const std::string& name) {
    fs::path dir = fs::path(testing::TempDir()) / name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

eng::sdl::SdlPtr<SDL_Surface> smallArt() {
    eng::sdl::SdlPtr<SDL_Surface> art(SDL_CreateRGBSurfaceWithFormat(0, 4, 3, 32, SDL_PIXELFORMAT_RGBA32));
    SDL_FillRect(art.get(), nullptr, 0xff3366cc);
    return art;
}

// Which of the art 1..n is still kept.
std::vector<int> keptOf(const ArtDiskCache& cache, int n) {
    std::vector<int> kept;
    for (int i = 1; i <= n; ++i)
        if (fs::exists(cache.file(uint64_t(i), 4, 3))) kept.push_back(i);
    return kept;
}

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

TEST(ArtDiskCache, PruningDropsWhatWasUsedLongestAgoDownToTheSize) {
    fs::path dir = freshDir("art_cache_prune");
    ArtDiskCache cache(dir);
    auto art = smallArt();
    const auto now = fs::file_time_type::clock::now();
    for (int i = 1; i <= 4; ++i) {
        cache.write(uint64_t(i), 4, 3, art.get());
        fs::last_write_time(cache.file(uint64_t(i), 4, 3), now - std::chrono::hours(10 - i));  // 1 oldest
    }
    const uintmax_t one = fs::file_size(cache.file(1, 4, 3));
    ASSERT_TRUE(cache.read(1, 4, 3));  // used now: the newest

    cache.prune(4 * one);
    EXPECT_EQ(keptOf(cache, 4), (std::vector<int>{1, 2, 3, 4})) << "within the size: nothing goes";
    cache.prune(3 * one);
    EXPECT_EQ(keptOf(cache, 4), (std::vector<int>{1, 3, 4}));
    cache.prune(one + one / 2);
    EXPECT_EQ(keptOf(cache, 4), (std::vector<int>{1}));
    ASSERT_TRUE(cache.read(1, 4, 3));
}

TEST(ArtDiskCache, PruningTouchesNothingButItsOwnFiles) {
    fs::path dir = freshDir("art_cache_prune_own");
    fs::path folder = dir / "art-cache", outside = dir / "outside";
    fs::create_directories(folder);
    fs::create_directories(outside);
    ArtDiskCache cache(folder);
    auto art = smallArt();
    cache.write(1, 4, 3, art.get());
    auto write = [](const fs::path& file, const std::string& text) { std::ofstream(file) << text; };

    // Not ours, though some look it: another file, near names, a folder, a link.
    write(folder / "notes.txt", "the child's drawing");
    write(folder / "0000000000000001-4x3.rgba.bak", "x");
    write(folder / "000000000000001-4x3.rgba", "x");
    fs::create_directories(folder / "0000000000000002-4x3.rgba");
    write(outside / "precious.rgba", std::string(1000, 'p'));
    fs::create_symlink(outside / "precious.rgba", folder / "0000000000000003-4x3.rgba");
    // A run that stopped while writing leaves its temporary file; one being written is fresh.
    fs::path stale = cache.file(4, 4, 3), fresh = cache.file(5, 4, 3);
    stale += ".123.tmp";
    fresh += ".456.tmp";
    write(stale, "half");
    write(fresh, "half");
    fs::last_write_time(stale, fs::file_time_type::clock::now() - std::chrono::hours(2));

    cache.prune(0);
    EXPECT_FALSE(fs::exists(cache.file(1, 4, 3)));
    EXPECT_FALSE(fs::exists(stale));
    EXPECT_TRUE(fs::exists(fresh));
    for (const char* name : {"notes.txt", "0000000000000001-4x3.rgba.bak", "000000000000001-4x3.rgba",
                             "0000000000000002-4x3.rgba", "0000000000000003-4x3.rgba"})
        EXPECT_TRUE(fs::exists(fs::symlink_status(folder / name))) << name;
    EXPECT_EQ(fs::file_size(outside / "precious.rgba"), 1000u);

    // A cache folder that is a link is not followed; one that is missing is no fault.
    ArtDiskCache(outside).write(6, 4, 3, art.get());
    fs::create_directory_symlink(outside, dir / "linked");
    ArtDiskCache(dir / "linked").prune(0);
    EXPECT_TRUE(fs::exists(ArtDiskCache(outside).file(6, 4, 3)));
    ArtDiskCache(dir / "missing").prune(0);
}

}  // namespace
