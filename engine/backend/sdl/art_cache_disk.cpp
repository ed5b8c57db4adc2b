/*
 * Stores rasters as raw RGBA files and reads them back, keyed by a hash of the art's bytes plus
 * the pixel size. Lookups, writes and pruning share one naming pattern, so pruning can tell the
 * cache's own files from others by name alone. Reading stamps a file with the current time, and
 * pruning sorts by that stamp. Failures are not reported to the caller: a read gives null, and a
 * write or prune just stops.
 */
#include "engine/backend/sdl/art_cache_disk.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace eng::sdl {
namespace {

constexpr char kMagic[4] = {'C', 'S', 'A', '1'};

// Written to disk as it lies in memory, 12 bytes, with the pixel rows following directly: a 64x32
// raster takes 12 + 64 * 32 * 4 = 8204 bytes. A change of layout needs a new kMagic, or old files
// would be misread.
struct Header {
    char magic[4];
    int32_t w, h;
};

// A temporary file older than this belongs to a run that stopped while writing it.
constexpr time_t kStaleTempSeconds = 3600;

// Whether `name` is one of ours: "<16 hex>-<w>x<h>.rgba", and if `temp`, then ".<n>.tmp".
bool ownName(std::string_view name, bool& temp) {
    // The checks below consume the name from left to right through `at`, so their order is the
    // pattern itself.
    size_t at = 0;
    // How many characters from `at` on `accepts` takes, moving past them.
    auto run = [&](auto accepts) {
        size_t from = at;
        while (at < name.size() && accepts(static_cast<unsigned char>(name[at]))) ++at;
        return at - from;
    };
    auto hex = [](unsigned char c) { return std::isxdigit(c) != 0; };
    auto digit = [](unsigned char c) { return std::isdigit(c) != 0; };
    auto then = [&](std::string_view text) {
        if (name.substr(at, text.size()) != text) return false;
        at += text.size();
        return true;
    };
    // For "00000000000000ff-64x32.rgba" this takes 16 hex digits, "-", 64, "x", 32 and ".rgba",
    // leaving `at` at the end, so `temp` is false. A run of 17 hex digits fails, as the count must
    // be exact.
    if (run(hex) != 16 || !then("-") || !run(digit) || !then("x") || !run(digit) || !then(".rgba")) return false;
    temp = at < name.size();
    return !temp || (then(".") && run(digit) && then(".tmp") && at == name.size());
}

}  // namespace

uint64_t ArtDiskCache::contentHash(std::string_view bytes) {
    uint64_t h = 1469598103934665603ull;  // FNV-1a
    // Unsigned, so bytes above 127 are not sign-extended into the high bits of the hash.
    for (unsigned char c : bytes) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

std::filesystem::path ArtDiskCache::file(uint64_t hash, int w, int h) const {
    char name[64];
    // Padding to 16 digits matters: ownName() rejects a shorter hash, and prune() would then never
    // count or remove the file.
    std::snprintf(name, sizeof name, "%016llx-%dx%d.rgba", static_cast<unsigned long long>(hash), w, h);
    return dir_ / name;
}

SdlPtr<SDL_Surface> ArtDiskCache::read(uint64_t hash, int w, int h) const {
    std::ifstream in(file(hash, w, h), std::ios::binary);
    Header head{};
    // The size limits are checked before allocating, so a damaged header can ask for at most 8192
    // * 8192 * 4 bytes (256 MiB).
    if (!in.read(reinterpret_cast<char*>(&head), sizeof head) || std::memcmp(head.magic, kMagic, 4) != 0 ||
        head.w <= 0 || head.h <= 0 || head.w > 8192 || head.h > 8192)
        return nullptr;
    SdlPtr<SDL_Surface> s(SDL_CreateRGBSurfaceWithFormat(0, head.w, head.h, 32, SDL_PIXELFORMAT_RGBA32));
    if (!s) return nullptr;
    // Row by row, because the file has no padding while the surface's pitch may exceed w * 4.
    for (int y = 0; y < head.h; ++y)
        if (!in.read(static_cast<char*>(s->pixels) + y * s->pitch, std::streamsize(head.w) * 4)) return nullptr;
    // Its time is when it was last used, which is what pruning goes by.
    ::utimensat(AT_FDCWD, file(hash, w, h).c_str(), nullptr, AT_SYMLINK_NOFOLLOW);
    return s;
}

void ArtDiskCache::prune(uintmax_t maxBytes) const {
    if (dir_.empty()) return;
    const int fd = ::open(dir_.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return;
    // On success the stream owns `fd`, and closedir() closes it; only the failure path closes it
    // by hand.
    DIR* dir = ::fdopendir(fd);
    if (!dir) {
        ::close(fd);
        return;
    }
    struct Kept {
        std::string name;
        uintmax_t bytes;
        timespec used;
    };
    std::vector<Kept> kept;
    uintmax_t total = 0;
    const time_t now = ::time(nullptr);
    for (const dirent* e; (e = ::readdir(dir));) {
        bool temp = false;
        struct stat st {};
        if (!ownName(e->d_name, temp) || ::fstatat(fd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISREG(st.st_mode))
            continue;
        if (temp) {
            if (now - st.st_mtim.tv_sec > kStaleTempSeconds) ::unlinkat(fd, e->d_name, 0);
            continue;
        }
        kept.push_back({e->d_name, uintmax_t(st.st_size), st.st_mtim});
        total += uintmax_t(st.st_size);
    }
    std::sort(kept.begin(), kept.end(), [](const Kept& a, const Kept& b) {
        return a.used.tv_sec != b.used.tv_sec ? a.used.tv_sec < b.used.tv_sec : a.used.tv_nsec < b.used.tv_nsec;
    });
    // Oldest first, and only a successful removal lowers the total. With files of 60, 50 and 30
    // bytes and a limit of 100, removing the first brings 140 down to 80 and the loop ends.
    for (size_t i = 0; i < kept.size() && total > maxBytes; ++i)
        if (::unlinkat(fd, kept[i].name.c_str(), 0) == 0) total -= kept[i].bytes;
    ::closedir(dir);
}

void ArtDiskCache::write(uint64_t hash, int w, int h, SDL_Surface* surface) const {
    if (dir_.empty() || !surface || surface->format->format != SDL_PIXELFORMAT_RGBA32) return;
    std::error_code ec;
    std::filesystem::create_directories(dir_, ec);
    std::filesystem::path final = file(hash, w, h);
    std::filesystem::path temp = final;
    // The suffix is all digits, as ownName() expects, so prune() can recognise a leftover.
    temp += "." + std::to_string(std::hash<std::thread::id>{}(std::this_thread::get_id())) + ".tmp";
    // A fresh file of our own, never through a link someone left at that name: a name
    // that is taken is simply not cached this time.
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) return;
    auto put = [fd](const void* bytes, size_t n) {
        for (auto* p = static_cast<const char*>(bytes); n > 0;) {
            // A write may take only part of the bytes or be interrupted by a signal, so it goes on
            // from where it stopped.
            ssize_t done = ::write(fd, p, n);
            if (done < 0 && errno == EINTR) continue;
            if (done <= 0) return false;
            p += done;
            n -= size_t(done);
        }
        return true;
    };
    Header head{{kMagic[0], kMagic[1], kMagic[2], kMagic[3]}, surface->w, surface->h};
    bool ok = put(&head, sizeof head);
    for (int y = 0; ok && y < surface->h; ++y)
        ok = put(static_cast<const char*>(surface->pixels) + y * surface->pitch, size_t(surface->w) * 4);
    // close() comes first in the test so the descriptor is released even after a failed write; its
    // own error also counts, since some write errors surface only there.
    if (::close(fd) != 0 || !ok) {
        std::filesystem::remove(temp, ec);
        return;
    }
    std::filesystem::rename(temp, final, ec);
    if (ec) std::filesystem::remove(temp, ec);
}

}  // namespace eng::sdl
