#include "app/data_folder.h"

#include <SDL.h>

#include <cstdlib>

namespace app {
namespace {

constexpr const char* kOrganisation = "plombwixo";
constexpr const char* kApplication = "carservice";

std::filesystem::path prefFolder(const char* organisation, const char* application) {
#ifdef __linux__
    // SDL's rule on Linux, without making the folder as SDL_GetPrefPath does.
    std::filesystem::path base;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) base = xdg;
    else if (const char* home = std::getenv("HOME"); home && *home) base = std::filesystem::path(home) / ".local" / "share";
    else return "data";
    return base / organisation / application;
#else
    char* p = SDL_GetPrefPath(organisation, application);
    std::filesystem::path dir = p ? std::filesystem::path(p) : std::filesystem::path("data");
    SDL_free(p);
    return dir;
#endif
}

}  // namespace

std::filesystem::path defaultDataDir() { return prefFolder(kOrganisation, kApplication); }

void adoptEarlierDataDir(const std::filesystem::path& dataDir) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (fs::exists(dataDir, ec)) return;
    const fs::path earlier = prefFolder("PlombWixoQuendo", "CarService");
    if (!fs::is_directory(earlier, ec)) return;
    fs::create_directories(dataDir.parent_path(), ec);
    fs::rename(earlier, dataDir, ec);
    // The empty organisation folder goes too; one with other games in it stays.
    if (!ec) fs::remove(earlier.parent_path(), ec);
}

}  // namespace app
