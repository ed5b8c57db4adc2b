#pragma once
#include <SDL.h>

#include <map>
#include <memory>

#include "engine/backend/sdl/sdl_ptr.h"
#include "engine/platform/image_decode.h"

namespace eng::sdl {

// Textures of pictures that arrive as pixels at run time (a downloaded advert), one per
// picture for as long as someone still holds the picture.
class PictureCache {
public:
    explicit PictureCache(SDL_Renderer* renderer) : renderer_(renderer) {}

    // The texture of `picture`, made on first use; nullptr for an empty picture.
    SDL_Texture* get(const std::shared_ptr<const Image>& picture);
    void clear() { entries_.clear(); }

private:
    struct Entry {
        std::weak_ptr<const Image> picture;
        SdlPtr<SDL_Texture> texture;
    };
    SDL_Renderer* renderer_;
    std::map<const Image*, Entry> entries_;
};

}  // namespace eng::sdl
