#include "engine/backend/sdl/art_cache.h"

#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/platform/content_name.h"
#include "engine/platform/file_read.h"

namespace eng::sdl {
namespace {

bool isSvg(std::string_view name) {
    if (name.size() < 4) return false;
    std::string ext(name.substr(name.size() - 4));
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return ext == ".svg";
}

}  // namespace

ArtCache::ArtCache(SDL_Renderer* renderer, std::filesystem::path artDir, LogFn log)
    : renderer_(renderer), artDir_(std::move(artDir)), log_(std::move(log)) {}

int ArtCache::stepUp(float px) {
    // Compared before converting: a size of 1e30 (or NaN) from content is the largest size.
    if (!(px <= float(kMaxPx))) return kMaxPx;
    int steps = int(std::ceil(std::max(px, 1.0f) / kStepPx));
    return std::min(steps * kStepPx, kMaxPx);
}

SDL_Texture* ArtCache::get(std::string_view name, float widthPx, float heightPx) {
    auto it = entries_.find(name);
    if (it == entries_.end()) it = entries_.emplace(std::string(name), Entry{}).first;
    Entry& entry = it->second;
    if (entry.failed) return nullptr;

    // Bitmaps have one size; SVG fits its own aspect inside the requested box.
    bool svg = isSvg(name);
    int w = svg ? stepUp(widthPx) : 0, h = svg ? stepUp(heightPx) : 0;
    for (Sized& s : entry.sizes)
        if (s.w == w && s.h == h) {
            s.lastUsed = frame_;
            return s.texture.get();
        }

    SdlPtr<SDL_Surface> surface = load(name, w, h);
    SdlPtr<SDL_Texture> texture(surface ? SDL_CreateTextureFromSurface(renderer_, surface.get()) : nullptr);
    if (!texture) {
        entry.failed = true;
        if (log_) log_("art " + std::string(name) + " cannot be drawn: " + SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
    std::erase_if(entry.sizes, [&](const Sized& s) { return frame_ - s.lastUsed > kKeepFrames; });
    entry.sizes.push_back({w, h, std::move(texture), frame_});
    return entry.sizes.back().texture.get();
}

SdlPtr<SDL_Surface> ArtCache::load(std::string_view name, int w, int h) const {
    if (auto bad = contentNameError(name)) {
        SDL_SetError("the name %s", bad->c_str());
        return nullptr;
    }
    // Read here rather than by SDL, so a folder, FIFO or device is refused, not opened.
    FileText file = readRegularFile(artDir_ / std::filesystem::path(name), {.maxBytes = 32 * 1024 * 1024});
    if (!file.ok()) {
        SDL_SetError("%s", file.error.c_str());
        return nullptr;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(file.text.data(), int(file.text.size()));
    if (!rw) return nullptr;
    if (w > 0) {
        SdlPtr<SDL_Surface> surface(IMG_LoadSizedSVG_RW(rw, w, h));
        SDL_RWclose(rw);
        return surface;
    }
    return SdlPtr<SDL_Surface>(IMG_Load_RW(rw, 1));
}

void ArtCache::clear() {
    for (auto& [name, entry] : entries_) entry.sizes.clear();
}

}  // namespace eng::sdl
