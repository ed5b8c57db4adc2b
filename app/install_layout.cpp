/*
 * Builds the paths to content and font from the program's own location, and the id and version
 * text from build-time macros.
 */
#include "app/install_layout.h"

#include <SDL.h>

namespace app {

std::vector<std::filesystem::path> contentCandidates() {
    std::filesystem::path base;
    // SDL allocates this string for the caller, so it is copied and then freed.
    if (char* p = SDL_GetBasePath()) {
        base = p;
        SDL_free(p);
    }
    return {base / "content", (base / CARSERVICE_DATA_FROM_BIN / "content").lexically_normal()};
}

std::filesystem::path findContentDir() {
    auto candidates = contentCandidates();
    for (auto& c : candidates) {
        // With an error code, a folder that cannot be examined counts as no match instead of
        // throwing.
        std::error_code ec;
        if (std::filesystem::is_regular_file(c / "scenes" / "build.json", ec)) return c;
    }
    return candidates.front();
}

std::filesystem::path fontFile(const std::filesystem::path& contentDir) {
    return contentDir / "fonts" / "DejaVuSans-Bold.ttf";
}

const char* const kAppId = CARSERVICE_APP_ID;

std::string versionText() { return "carservice " CARSERVICE_VERSION; }

}  // namespace app
