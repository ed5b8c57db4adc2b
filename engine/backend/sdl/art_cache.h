#pragma once
#include <SDL.h>

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/backend/sdl/log_fn.h"
#include "engine/backend/sdl/sdl_ptr.h"

namespace eng::sdl {

// Art textures for one renderer. SVG art is rasterised at the size it is drawn, so it
// stays sharp on any screen; bitmaps are loaded once. A file that cannot be loaded is
// reported once and then skipped, so bad content never costs a retry every frame.
class ArtCache {
public:
    // Sizes are rounded up to this step so small changes (a tween, a resize) reuse a texture.
    static constexpr int kStepPx = 16;
    static constexpr int kMaxPx = 4096;
    // A size not drawn for this many frames is dropped when that art needs a new size, so
    // a scaling tween does not hoard a texture per step.
    static constexpr unsigned kKeepFrames = 120;

    ArtCache(SDL_Renderer* renderer, std::filesystem::path artDir, LogFn log);

    // The texture for `name` (relative to the art folder) drawn at about widthPx x heightPx,
    // or nullptr if the file is missing or broken. Valid until the next get() or clear().
    SDL_Texture* get(std::string_view name, float widthPx, float heightPx);
    // Call once per frame, to age sizes that are no longer drawn.
    void nextFrame() { ++frame_; }
    // Drops every texture (after a resize or a lost render device); failed files stay failed.
    void clear();

    static int stepUp(float px);

private:
    struct Sized {
        int w, h;
        SdlPtr<SDL_Texture> texture;
        unsigned lastUsed;
    };
    struct Entry {
        bool failed = false;
        std::vector<Sized> sizes;
    };

    SdlPtr<SDL_Surface> load(std::string_view name, int w, int h) const;

    SDL_Renderer* renderer_;
    std::filesystem::path artDir_;
    LogFn log_;
    std::map<std::string, Entry, std::less<>> entries_;
    unsigned frame_ = 0;
};

}  // namespace eng::sdl
